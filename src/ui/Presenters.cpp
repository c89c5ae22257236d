// The UI's side of the engine's seams: message and input boxes, the desktop's
// programs and file dialogs. Installed when the UI library loads, so a program
// or test that links the UI gets real boxes unless a test scripts them.

#include "core/InputBox.h"
#include "core/Msg.h"
#include "io/DatabaseFolder.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"

#include "ui/MessageDialog.h"
#include "ui/TypeAhead.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QUrl>

namespace {

int showMessageBox(const Msg::Shown &shown, QWidget *parent)
{
    MessageDialog box(shown, parent);
    // Keys typed before the box could be seen, and a scanner's run while it
    // is up, go back to the box they were typed into once it closes; only a
    // key a person types at the box answers it.
    TypeAhead::Hold typedAhead(nullptr, &box);
    return box.answer();
}

// An input box answered stays up until the screen's thread is next idle: a
// question asked straight after (the new password typed again) is asked in
// it, so the keys typed for it never meet one box closing and the next
// opening, where the window manager moves the X focus through a window of its
// own and a key typed in that moment is lost before the program sees it.
QPointer<InputDialog> &answeredBox()
{
    static QPointer<InputDialog> box;
    return box;
}

// What was typed at it since goes back to the focus, or, when another box is
// asked now, to that box.
void closeAnswered(InputDialog *box, bool nextBoxAsks = false)
{
    if (answeredBox() == box)
        answeredBox() = nullptr;
    box->hide();
    TypeAhead::answeredBoxClosed(box, !nextBoxAsks);
    box->deleteLater();
}

std::optional<QString> showInputBox(const InputBox::Asked &asked, QWidget *parent)
{
    InputDialog *box = answeredBox();
    answeredBox() = nullptr;
    const bool again = box && box->isVisible() && box->parentWidget() == parent && asked.defaultText.isEmpty();
    if (box && !again)
        closeAnswered(box, true);
    if (again)
        box->askAgain(asked);
    else
        box = new InputDialog(asked, parent);
    int result = QDialog::Rejected;
    {
        // As a message box: what was typed before it could be seen, and a
        // scanner's run, go back to the box they were typed into.
        TypeAhead::Hold typedAhead(nullptr, box, TypeAhead::Hold::BoxKind::TakesText);
        result = box->ask();
    }
    if (result != QDialog::Accepted) {
        closeAnswered(box);
        return std::nullopt;
    }
    answeredBox() = box;
    QTimer::singleShot(0, box, [box] {
        if (answeredBox() == box)  // not asked again meanwhile
            closeAnswered(box);
    });
    return box->answer();
}

// Icons and types told from the file's name alone. Qt's own guess reads a
// file whose name does not decide it, and reading the shop database (opening
// and closing it) drops the station's locks on it.
class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), QFileIconProvider::icon(File)));
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }
};

// The database folder and the live database files are not listed; dates
// read in the shop's language.
class WithoutDatabase : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        return Translations::fileListData(*this, index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        return !files || !DatabaseFolder::touchesDatabase(files->filePath(files->index(row, 0, parent)));
    }
};

// The program's file dialog: it never lists, enters or answers the database
// folder or a live database file (a name typed there is refused in words).
class ShopFileDialog : public QFileDialog {
public:
    // Made on the root folder, so nothing is listed before the icons are
    // ours; then moved to start (a folder, or a file name to propose), or to
    // the shop folder when start lies in the database folder.
    ShopFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                   AcceptMode mode)
        : QFileDialog(parent, caption, QDir::rootPath(), filter)
    {
        static auto *icons = new NameOnlyIcons;  // kept past the application's end
        setIconProvider(icons);
        setProxyModel(new WithoutDatabase(this));
        setOptions(Translations::fileDialogOptions());
        setAcceptMode(mode);
        setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
        const QFileInfo given(start.isEmpty() ? ShopFolder::path() : start);
        const bool isFolder = given.isDir();
        const QString folder = isFolder ? given.absoluteFilePath() : given.absolutePath();
        const bool refused = DatabaseFolder::touchesDatabase(folder);
        setDirectory(refused ? ShopFolder::path() : folder);
        if (!isFolder && !DatabaseFolder::touchesDatabase(given.absoluteFilePath()))
            selectFile(given.fileName());
        // Reached some other way (the history, a typed path): back out at once.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString &entered) {
            if (DatabaseFolder::touchesDatabase(entered))
                setDirectory(ShopFolder::path());
        });
    }

    void accept() override
    {
        for (const QString &file : selectedFiles())
            if (DatabaseFolder::touchesDatabase(file)) {
                Msg::show(DatabaseFolder::refusal(file), Msg::Warning, windowTitle(), Msg::Ok, this);
                return;
            }
        QFileDialog::accept();
    }
};

QString askFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                    QFileDialog::AcceptMode mode)
{
    ShopFileDialog dialog(parent, caption, dir, filter, mode);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

const bool presentersInstalled = [] {
    Msg::setPresenter(showMessageBox);
    InputBox::setPresenter(showInputBox);
    // Files and pages open through the engine's own watched xdg-open, which
    // tells when no browser could start.
    Shell::setDesktop({{},
                       [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
                           return askFileName(parent, caption, dir, filter, QFileDialog::AcceptOpen);
                       },
                       [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
                           return askFileName(parent, caption, dir, filter, QFileDialog::AcceptSave);
                       }});
    return true;
}();

}  // namespace
