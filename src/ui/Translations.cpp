/*
 * Puts Qt's own texts and the file list's dates into Traditional Chinese.
 * installTraditionalChinese() sets the default locale and installs two translators; localise()
 * gives a file dialog a proxy whose data() goes through fileListData(), which formats dates by
 * that default locale. So the installing comes before the dialogs are shown.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {
// Qt 6 asks for the file kinds under QAbstractFileIconProvider; its
// Traditional Chinese file holds them under QFileSystemModel, if at all:
// those, else the program's own words.
class FileKinds : public QTranslator {
public:
    FileKinds(QTranslator *qt, QObject *parent) : QTranslator(parent), m_qt(qt) {}
    // An unloaded QTranslator calls itself empty; this one loads no file yet does translate.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        QString t = m_qt->translate("QFileSystemModel", sourceText, disambiguation, n);
        if (t.isEmpty() && disambiguation)
            t = m_qt->translate("QFileSystemModel", sourceText, nullptr, n);
        if (!t.isEmpty())
            return t;
        static const QHash<QString, QString> own{{QStringLiteral("Folder"), QStringLiteral("資料夾")},
                                                 {QStringLiteral("File Folder"), QStringLiteral("檔案資料夾")},
                                                 {QStringLiteral("File"), QStringLiteral("檔案")},
                                                 {QStringLiteral("%1 File"), QStringLiteral("%1 檔案")},
                                                 {QStringLiteral("Drive"), QStringLiteral("磁碟機")},
                                                 {QStringLiteral("Alias"), QStringLiteral("別名")},
                                                 {QStringLiteral("Shortcut"), QStringLiteral("捷徑")}};
        // A word not listed gives a null string, and Qt goes on to the next translator.
        return own.value(QString::fromUtf8(sourceText));
    }

private:
    QTranslator *m_qt;
};

// The file list's date column in the program's locale.
class LocalDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        return fileListData(*this, index, role);
    }
};
}  // namespace

bool installTraditionalChinese(QCoreApplication &app)
{
    const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    // Set before the load, so the date format holds even when false is returned.
    QLocale::setDefault(taiwan);
    auto *qt = new QTranslator(&app);
    if (!qt->load(taiwan, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    // Qt asks the translator installed last first, so this one sees the file kinds before Qt's
    // file does and passes other contexts on.
    QCoreApplication::installTranslator(new FileKinds(qt, &app));
    return true;
}

QFileDialog::Options fileDialogOptions()
{
    return QFileDialog::DontUseNativeDialog;
}

QVariant fileListData(const QAbstractProxyModel &proxy, const QModelIndex &index, int role)
{
    const QModelIndex source = proxy.mapToSource(index);
    // Column 3 is the modification date in QFileSystemModel; a different source model falls
    // through to its own data.
    if (role == Qt::DisplayRole && index.column() == 3)
        if (auto *files = qobject_cast<const QFileSystemModel *>(proxy.sourceModel()))
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    // Asks the source model, not the proxy, whose data() would call back here.
    return proxy.sourceModel() ? proxy.sourceModel()->data(source, role) : QVariant();
}

void localise(QFileDialog &dialog)
{
    // Qt's own dialog uses the proxy, so fileDialogOptions() must be set on it first.
    dialog.setProxyModel(new LocalDates(&dialog));
}

}  // namespace Translations
