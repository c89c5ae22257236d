/*
 * Opens documents and answers file-name questions through a script, installed callbacks or the
 * real desktop. Two function-local singletons hold that choice: while a script is on, it answers
 * everything; otherwise the callbacks given to setDesktop() are used where present, and xdg-open
 * opens a URL when there is none. A name from either dialog function passes through allowed()
 * before the caller sees it. With xdg-open, failure shows either at once as a false result or
 * later as a message box.
 */
#include "io/Shell.h"

#include "core/Msg.h"
#include "io/DatabaseFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Shell {

namespace {
struct State {
    bool on = false;
    Script script;
};
Desktop &desktop()
{
    static Desktop d;
    return d;
}

// xdg-open is watched to its end: it fails (3 no program found, 4 the
// program failed) when the station has no browser, which a detached start
// never told.
bool openUrl(const QUrl &url)
{
    if (desktop().openUrl)
        return desktop().openUrl(url.toString());
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
    QObject::connect(process, &QProcess::finished, process, [process, shown](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            reportOpenFailure(shown);
    });
    process->start();
    // A process that fails to start emits no finished signal, so the handler above would never
    // free it.
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    return true;
}
State &state()
{
    static State s;
    return s;
}

// A chosen file that is the shop database's (or lies in its folder) is
// refused: reading it would drop the station's locks, writing it would
// destroy the shop.
QString allowed(const QString &chosen, const QString &caption, QWidget *parent)
{
    if (chosen.isEmpty() || !DatabaseFolder::touchesDatabase(chosen))
        return chosen;
    Msg::show(DatabaseFolder::refusal(chosen), Msg::Warning, caption, Msg::Ok, parent);
    return {};
}

QUrl toUrl(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}
}  // namespace

bool openFile(const QString &pathOrUrl)
{
    if (state().on) {
        state().script.opened << pathOrUrl;
        return true;
    }
    return openUrl(toUrl(pathOrUrl));
}

QString openFailureText(const QString &pathOrUrl)
{
    const QString suffix = QFileInfo(QUrl(pathOrUrl).path()).suffix().toLower();
    const QString shown = QDir::toNativeSeparators(pathOrUrl);
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return QStringLiteral("無法啟動瀏覽器開啟網頁,請另以瀏覽器開啟:\n") + shown;
    return QStringLiteral("找不到可開啟此檔的程式,檔案在:\n") + shown;
}

void reportOpenFailure(const QString &pathOrUrl)
{
    Msg::show(openFailureText(pathOrUrl), Msg::Warning, QStringLiteral("開啟檔案"));
}

bool openInTextEditor(const QString &path)
{
    if (state().on) {
        state().script.opened << path;
        return true;
    }
    // The desktop's editor for text; the file is passed as one argument, never
    // through a shell.
    const QString editor = qEnvironmentVariable("VISUAL", qEnvironmentVariable("EDITOR"));
    if (!editor.isEmpty() && QProcess::startDetached(editor, {path}))
        return true;
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    QString chosen;
    // A script without a fileName function answers as a cancelled dialog does; a scripted name is
    // still checked by allowed().
    if (state().on)
        chosen = state().script.fileName ? state().script.fileName(caption) : QString();
    else if (desktop().openFileName)
        chosen = desktop().openFileName(parent, caption, dir, filter);
    return allowed(chosen, caption, parent);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    QString chosen;
    if (state().on)
        chosen = state().script.fileName ? state().script.fileName(caption) : QString();
    else if (desktop().saveFileName)
        chosen = desktop().saveFileName(parent, caption, dir, filter);
    return allowed(chosen, caption, parent);
}

void setScript(std::function<QString(const QString &)> fileName)
{
    state().on = true;
    state().script = Script{std::move(fileName), {}};
}

void clearScript() { state() = State(); }

// A reference to the live list: setScript() and clearScript() both empty it, so read it before
// calling either.
const QStringList &opened() { return state().script.opened; }

void setDesktop(Desktop d) { desktop() = std::move(d); }

}  // namespace Shell
