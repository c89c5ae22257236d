// The book editor's two library look-up frames: a code scanned into 書碼
// fills the editor from the shared book library (this shop's copy, or the
// library server), warns about a code the shop holds or the library lacks,
// and with 連續對應 saves a new book at once. What a scan decides is
// library/LibraryLookup's; here the boxes are read and shown.

#include "books/Frm_books.h"

#include "core/BookCode.h"
#include "core/Msg.h"
#include "library/Frm_bk_Repeat.h"
#include "library/LibraryLookup.h"
#include "library/LibraryServer.h"
#include "ui/EventHook.h"
#include "ui/JobProgress.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {
enum { LocalSource = 0, ServerSource = 1 };
}

QWidget *Frm_books::buildLibraryFrames()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    const auto frame = [&](const QString &title, QLineEdit *&code, QCheckBox *&continuous, QCheckBox *&repeat) {
        auto *box = new QGroupBox(title, area);
        auto *g = new QGridLayout(box);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(0);
        code = new QLineEdit(box);  // a scan taken whole: a wider code is refused, never cut
        continuous = new QCheckBox(QStringLiteral("連續對應,自動儲存至[店內書庫]"), box);
        repeat = new QCheckBox(QStringLiteral("當書碼重複,啟動音效警告"), box);
        g->addWidget(new QLabel(QStringLiteral("書碼"), box), 0, 0);
        g->addWidget(code, 0, 1);
        g->addWidget(continuous, 1, 0, 1, 2);
        g->addWidget(repeat, 2, 0, 1, 2);
        return box;
    };
    grid->addWidget(frame(QStringLiteral("引用總書庫建立〔店內書籍〕"), GMTxt, ChkMBKa, ChkMBKb), 0, 0);
    grid->addWidget(frame(QStringLiteral("引用伺服器建立〔店內書籍〕"), GTxt, ChkSBKa, ChkSBKb), 0, 1);
    auto *shared = new QHBoxLayout;
    Chka[0] = new QCheckBox(QStringLiteral("不引店內書碼"), area);
    Chka[1] = new QCheckBox(QStringLiteral("不引排放櫃位"), area);
    Optbk[0] = new QRadioButton(QStringLiteral("本日"), area);
    Optbk[0]->setToolTip(QStringLiteral("引用總書庫-建檔日期依本日"));
    Optbk[1] = new QRadioButton(QStringLiteral("總庫日期"), area);
    Optbk[1]->setToolTip(QStringLiteral("引用總書庫-建檔日期依總庫日期"));
    Optbk[0]->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{Chka[0], Chka[1], Optbk[0], Optbk[1]})
        shared->addWidget(w);
    shared->addStretch();
    grid->addLayout(shared, 1, 0, 1, 2);

    publicMod::ImeOff(GMTxt);         // the code as typed
    publicMod::MakeCodeBox(GTxt);     // letters upper-cased as typed
    publicMod::setTabOrder({GMTxt, ChkMBKa, ChkMBKb, GTxt, ChkSBKa, ChkSBKb, Chka[0], Chka[1], Optbk[0], Optbk[1]});
    for (QLineEdit *box : {GMTxt, GTxt}) {
        EventHook::on(box, QEvent::KeyPress, [this, box](QEvent *e) {
            const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
            if (code != 13)
                return false;
            if (box == GMTxt)
                GMTxt_KeyDown(code);
            else
                GTxt_KeyDown(code);
            return true;
        }, this);
        // A code box taking the focus ends the single-book mode, which would
        // pull the focus back into 國際書碼 every second.
        EventHook::on(box, QEvent::FocusIn, [this](QEvent *) {
            Timer3->stop();
            return false;
        }, this);
    }
    return area;
}

void Frm_books::GMTxt_KeyDown(int KeyCode)
{
    if (KeyCode != 13 || GMTxt->text().isEmpty())
        return;
    const BookBoxes typed = boxes();
    CMDBut_Click(6);
    if (!LookupLocalLibrary(typed))
        return;
    GMTxt->clear();
    if (!ChkMBKa->isChecked())
        GMTxt->setFocus();
}

void Frm_books::GTxt_KeyDown(int KeyCode)
{
    if (KeyCode != 13 || GTxt->text().isEmpty())
        return;
    const BookBoxes typed = boxes();
    CMDBut_Click(6);
    // A library that could not be read leaves the code for another Enter.
    if (!LookupServerLibrary(typed))
        return;
    GTxt->clear();
    if (!ChkSBKa->isChecked())
        GTxt->setFocus();
}

bool Frm_books::LookupLocalLibrary(const BookBoxes &typed)
{
    return showLookup(LocalSource, GMTxt->text(), ChkMBKa, ChkMBKb, typed);
}

bool Frm_books::LookupServerLibrary(const BookBoxes &typed)
{
    return showLookup(ServerSource, GTxt->text(), ChkSBKa, ChkSBKb, typed);
}

bool Frm_books::showLookup(int source, const QString &code, QCheckBox *continuous, QCheckBox *repeat,
                           const BookBoxes &typed)
{
    LibraryLookup::Options o;
    o.continuous = continuous->isChecked();
    o.warnRepeat = repeat->isChecked();
    o.keepShopCode = Chka[0]->isChecked();
    o.keepShelf = Chka[1]->isChecked();
    o.recordDate = Optbk[1]->isChecked();
    o.stockIn = Chktoinbks->isChecked();
    const auto kind = source == LocalSource ? LibraryLookup::Source::Local : LibraryLookup::Source::Server;
    if (const QString wide = BookCode::tooWideMessage(QStringLiteral("書碼"), code); !wide.isEmpty()) {
        Msg::show(wide, Msg::Warning);
        return false;
    }
    const BookBoxes cleared = boxes();

    LibraryLookup::Result r;
    if (kind == LibraryLookup::Source::Local) {
        Library::LocalStore store;
        r = LibraryLookup::scan(kind, code, o, cleared, store);
    } else {
        // The server is asked off the screen's thread: a stalled or far one
        // holds the look-up up to its limits (the probe, the login, the
        // statement), never the screen. Not stopped half-way: a book it
        // saves is saved whole.
        bool reached = true;
        QString loginError;
        JobProgress::run(this, QStringLiteral("引用伺服器書籍"), [&](BackgroundJob &) {
            const LibraryServer::Login login = LibraryServer::stationLogin();
            if (!LibraryServer::reachable(login)) {
                reached = false;
                return;
            }
            Library::ServerStore store(login);
            if (!store.isOpen()) {
                loginError = store.error();
                return;
            }
            r = LibraryLookup::scan(kind, code, o, cleared, store);
        }, JobProgress::Stop::NotOffered);
        if (!reached || !loginError.isEmpty()) {
            showBoxes(typed);
            if (!reached)
                Msg::show(LibraryServer::kUnreachable, Msg::NoIcon, {}, Msg::Ok, this);
            else
                Msg::show(loginError, Msg::Critical,
                          QStringLiteral("錯誤"), Msg::Ok, this);
            return false;
        }
    }
    if (r.outcome == LibraryLookup::Outcome::Unreadable) {
        // Nothing is known of the code: the editor shows what it had.
        showBoxes(typed);
        Msg::show(r.unreadable, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return false;
    }

    if (r.untickContinuous)
        continuous->setChecked(false);
    for (const QString &notice : r.notices)
        Msg::show(notice, Msg::NoIcon, {}, Msg::Ok, this);
    if (!r.dateNotice.isEmpty())
        Msg::show(r.dateNotice, Msg::NoIcon, QStringLiteral("提示"), Msg::Ok, this);
    if (r.outcome != LibraryLookup::Outcome::Malformed && r.outcome != LibraryLookup::Outcome::Repeat)
        showBoxes(r.boxes);
    if (!r.status.isEmpty())
        Label2->setText(r.status);
    if (!r.failure.isEmpty())
        Msg::show(QStringLiteral("〔引用-新增〕失敗,書籍資料未寫入!!\n") + r.failure, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
    if (!r.warning.isEmpty())
        Frm_bk_Repeat::warn(r.warning, r.warningModal);
    return true;
}
