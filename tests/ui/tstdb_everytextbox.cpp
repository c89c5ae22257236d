// Every text box of every registered window, over a small shop: each line
// (an editable combo's included), each multi-line box, on every page of the
// window's tabs, is given "甲\a乙", "甲\0乙", "甲\x1b乙" and "甲\x7f乙" as a paste
// puts them in. Each must keep its text and say "〔caption〕不可含有控制字元!!",
// naming the box by a caption of its own; nothing of it reaches the window, so
// nothing is stored. There is no list of boxes let off: a failure names the
// window and every box that took a control character or said nothing. Boxes
// made later (a dialog's, a grid cell's editor, a line given its validator
// after it was shown) are held to the same rule.
#include "SmallShop.h"
#include "TestShop.h"
#include "WindowRights.h"
#include "WindowTesting.h"

#include "app/Frm_menu.h"
#include "app/TamrelMDI.h"
#include "core/FieldReader.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "db/Schema.h"
#include "ui/MainWindowLink.h"
#include "ui/MemoBox.h"
#include "ui/TextBoxGuard.h"
#include "ui/WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>
#include <functional>

namespace {

const QList<QString> &controlTexts()
{
    static const QList<QString> texts{
        QStringLiteral("甲") + QChar(0x07) + QStringLiteral("乙"),
        QStringLiteral("甲") + QChar(0x00) + QStringLiteral("乙"),
        QStringLiteral("甲") + QChar(0x1b) + QStringLiteral("乙"),
        QStringLiteral("甲") + QChar(0x7f) + QStringLiteral("乙"),
    };
    return texts;
}

QString shown(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                     : QString(c);
    return out;
}

QString textOf(const QWidget *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(box))
        return text->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    return {};
}

bool editable(const QWidget *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(line->parentWidget());
    if (auto *text = qobject_cast<const QPlainTextEdit *>(box))
        return !text->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(box))
        return !rich->isReadOnly();
    return false;
}

QString nameOf(const QWidget *box)
{
    const QWidget *named = qobject_cast<const QComboBox *>(box->parentWidget()) ? box->parentWidget() : box;
    QString n = QString::fromLatin1(named->metaObject()->className());
    if (!named->objectName().isEmpty() && !named->objectName().startsWith(QLatin1String("qt_")))
        n += QLatin1Char(' ') + named->objectName();
    if (const QVariant index = named->property("boxIndex"); index.isValid())
        n += QStringLiteral("[%1]").arg(index.toInt());
    return n + QStringLiteral(" 〔") + TextBoxGuard::captionOf(box) + QStringLiteral("〕");
}

// Pastes the text into the box as a person would; empty when the box kept
// its text and named itself in the refusal, else what went wrong.
QString pasteRefused(QWidget *box, const QString &text)
{
    const QString before = textOf(box);
    Msg::history().clear();
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->selectAll();
        line->paste();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        plain->selectAll();
        plain->paste();
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        rich->selectAll();
        rich->paste();
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QString after = textOf(box);
    QStringList wrong;
    if (after != before)
        wrong << QStringLiteral("took \"%1\" (now \"%2\")").arg(shown(text), shown(after));
    // A line that holds fewer characters than the paste takes only its
    // first ones: nothing to refuse when those hold no control character.
    auto *line = qobject_cast<QLineEdit *>(box);
    if (line && FieldReader::controlRefusal(QString(), FieldReader::leftCharacters(text, TextBoxGuard::maxCharacters(line)))
                    .isEmpty() &&
        FieldReader::controlRefusal(QString(), after).isEmpty())
        return {};
    const QString caption = TextBoxGuard::captionOf(box);
    const QString refusal = FieldReader::controlRefusal(caption, text);
    bool said = false;
    for (const Msg::Shown &m : Msg::history())
        said = said || m.text == refusal;
    if (!said)
        wrong << QStringLiteral("did not say \"%1\" for \"%2\"").arg(refusal, shown(text));
    if (caption == QStringLiteral("文字"))
        wrong << QStringLiteral("has no caption of its own to be named by");
    return wrong.join(QStringLiteral(", "));
}

const QString &emoji()
{
    static const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
    return e;
}
const QString &extensionB()
{
    static const QString e = QString::fromUtf8("\xF0\xA0\x80\x8B");
    return e;
}

bool holdsHalf(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Pastes texts that put a character of two UTF-16 units across the line's
// limit; empty when each was taken up to the limit in whole characters (or
// refused whole by the box's own rule), else what went wrong.
QString limitFault(QLineEdit *line)
{
    const int most = TextBoxGuard::maxCharacters(line);
    if (most >= 32767)
        return {};
    QStringList wrong;
    line->setFocus();
    const auto paste = [&](const QString &text, const QString &taken) {
        const QString before = line->text();
        QGuiApplication::clipboard()->setText(text);
        line->selectAll();
        line->paste();
        QCoreApplication::processEvents();
        const QString after = line->text();
        if (holdsHalf(after))
            wrong << QStringLiteral("cut a character in half (\"%1\" now \"%2\")").arg(text, after);
        else if (FieldReader::characters(after) > most)
            wrong << QStringLiteral("holds %1 characters, past its %2").arg(FieldReader::characters(after)).arg(most);
        // Fewer characters of the paste than the limit holds: counted in
        // UTF-16 units. (A box's own rule may refuse the paste, or the
        // window put its own text in place of one it does not take.)
        else if (after != before && after != taken && text.startsWith(after) && after.size() < taken.size())
            wrong << QStringLiteral("took \"%1\" as \"%2\", not \"%3\"").arg(text, after, taken);
    };
    for (const QString &filler : {QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("A")}) {
        const QString head = filler.repeated(most - 1);
        paste(head + emoji() + filler, head + emoji());
        paste(head + extensionB() + filler, head + extensionB());
        paste(filler.repeated(most) + emoji(), filler.repeated(most));
    }
    paste(emoji().repeated(most + 1), emoji().repeated(most));
    paste(extensionB().repeated(most + 1), extensionB().repeated(most));
    line->clear();
    return wrong.join(QStringLiteral(", "));
}

QList<QWidget *> textBoxes(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>())
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) &&
            w->window() == window && w->isVisibleTo(window) && w->isEnabled() && editable(w))
            out << w;
    return out;
}
// Shows the registered window and tries each of its text boxes once, on
// every page of its tabs: the faults (the box, its page and what went wrong).
QStringList eachShownBox(const QString &name, const std::function<QString(QWidget *)> &fault)
{
    QStringList faults;
    QWidget *w = WindowRegistry::window(name);
    if (!w)
        return {QStringLiteral("no window")};
    if (!w->isVisible())
        w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return {QStringLiteral("never shown")};
    QCoreApplication::processEvents();
    QSet<QWidget *> tried;
    auto tryShown = [&](const QString &where) {
        for (QWidget *box : textBoxes(w)) {
            if (tried.contains(box))
                continue;
            tried << box;
            if (const QString wrong = fault(box); !wrong.isEmpty())
                faults << nameOf(box) + where + QStringLiteral(": ") + wrong;
        }
    };
    tryShown(QString());
    for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(w))
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i)) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                tryShown(QStringLiteral(" (page %1)").arg(tabs->tabText(i)));
            }
        tabs->setCurrentIndex(was);
    }
    return faults;
}
}  // namespace

class TestEveryTextBox : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        QVERIFY(TextBoxGuard::installed());
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        WindowTesting::signInClerk();
        SmallShop::fill();
        Msg::setScript(nullptr);
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(); });
        auto *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
        mdi->showMaximized();
        auto *menu = WindowRegistry::window<Frm_menu>(QStringLiteral("Frm_menu"));
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        grantWindowRights();
    }
    void cleanup()
    {
        WindowTesting::unloadWindowsBut({QStringLiteral("TamrelMDI"), QStringLiteral("Frm_menu")});
    }
    void cleanupTestCase()
    {
        if (MainWindowLink *main = MainWindowLink::find())
            main->allowExit();
        WindowTesting::unloadWindowsBut();
        shop.reset();
    }

    void everyBoxRefusesAControlCharacter_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : WindowRegistry::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyBoxRefusesAControlCharacter()
    {
        QFETCH(QString, name);
        const QStringList faults = eachShownBox(name, [](QWidget *box) {
            for (const QString &text : controlTexts())
                if (const QString wrong = pasteRefused(box, text); !wrong.isEmpty())
                    return wrong;
            return QString();
        });
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
    }

    // Every line with a limit, of every registered window, on every page:
    // an emoji or an Extension-B ideograph across the limit is taken whole
    // or not at all, and the limit counts characters.
    void everyLimitedLineCutsOnWholeCharacters_data() { everyBoxRefusesAControlCharacter_data(); }
    void everyLimitedLineCutsOnWholeCharacters()
    {
        QFETCH(QString, name);
        const QStringList faults = eachShownBox(name, [](QWidget *box) {
            auto *line = qobject_cast<QLineEdit *>(box);
            return line ? limitFault(line) : QString();
        });
        Msg::history().clear();
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
    }

    // Every line that writes a text column of a width, of every registered
    // window, holds exactly as many characters as the column takes: never
    // fewer (a code or a name the editors and the import take would not fit),
    // never more (the save would refuse what the box let in).
    void everyColumnLineHoldsItsColumnsWidth_data() { everyBoxRefusesAControlCharacter_data(); }
    void everyColumnLineHoldsItsColumnsWidth()
    {
        QFETCH(QString, name);
        const QStringList faults = eachShownBox(name, [](QWidget *box) {
            auto *line = qobject_cast<QLineEdit *>(box);
            const QString column = line ? TextBoxGuard::columnOf(line) : QString();
            if (column.isEmpty())
                return QString();
            const int width = Schema::textWidth(column.section(QLatin1Char('.'), 0, 0), column.section(QLatin1Char('.'), 1));
            if (width > 0 && TextBoxGuard::maxCharacters(line) != width)
                return QStringLiteral("holds %1 characters of %2, which takes %3")
                    .arg(TextBoxGuard::maxCharacters(line))
                    .arg(column)
                    .arg(width);
            return QString();
        });
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
    }

    // A line's limit in characters, however the text comes: a paste is cut
    // at its end on a whole character, a key past the limit is not taken, a
    // text the program sets is cut whole, and a limit the window gives after
    // the line was shown holds from its next showing.
    void aLimitCountsWholeCharacters()
    {
        QDialog dialog;
        auto *grid = new QGridLayout(&dialog);
        grid->addWidget(new QLabel(QStringLiteral("號碼"), &dialog), 0, 0);
        auto *line = new QLineEdit(&dialog);
        line->setMaxLength(3);
        grid->addWidget(line, 0, 1);
        auto *digits = new QLineEdit(&dialog);
        digits->setMaxLength(2);
        digits->setValidator(new QIntValidator(0, 99, digits));
        grid->addWidget(new QLabel(QStringLiteral("數量"), &dialog), 1, 0);
        grid->addWidget(digits, 1, 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(TextBoxGuard::maxCharacters(line), 3);
        const QString e = emoji();
        QGuiApplication::clipboard()->setText(QStringLiteral("甲乙") + e + QStringLiteral("丙"));
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("甲乙") + e);
        // Full: a key (or a paste) adds nothing, wherever the cursor stands.
        line->setCursorPosition(1);
        line->insert(extensionB());
        QCOMPARE(line->text(), QStringLiteral("甲乙") + e);
        // Room for one: the first character of a paste in the middle goes in whole.
        line->setText(QStringLiteral("甲乙"));
        line->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(extensionB() + e);
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("甲") + extensionB() + QStringLiteral("乙"));
        QCOMPARE(line->cursorPosition(), 3);
        line->setText(e.repeated(5));
        QCOMPARE(line->text(), e.repeated(3));
        line->setText(QStringLiteral("12345"));
        QCOMPARE(line->text(), QStringLiteral("123"));
        line->clear();
        QTest::keyClicks(line, QStringLiteral("abcd"));
        QCOMPARE(line->text(), QStringLiteral("abc"));
        // The box's own rule still holds after the cut.
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        digits->paste();
        QCOMPARE(digits->text(), QStringLiteral("12"));
        // A limit given after the line was shown: never half a character
        // meanwhile, whole characters again once the line is shown.
        line->clear();
        line->setMaxLength(2);
        QGuiApplication::clipboard()->setText(QStringLiteral("甲") + e);
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("甲"));
        line->hide();
        line->show();
        QCOMPARE(TextBoxGuard::maxCharacters(line), 2);
        line->setText(e.repeated(3));
        QCOMPARE(line->text(), e.repeated(2));
        Msg::history().clear();
    }

    // A no-break space put into a multi-line box is read back as one (the
    // document's own plain text makes it a space), a line break as "\n".
    void aMultiLineBoxKeepsANoBreakSpace()
    {
        const QString typed = QStringLiteral("甲") + QChar(0x00A0) + QStringLiteral("乙\n丙") + emoji();
        QPlainTextEdit plain;
        QTextEdit rich;
        MemoBox memo;
        for (QWidget *box : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(&rich), static_cast<QWidget *>(&memo)})
            box->show();
        QGuiApplication::clipboard()->setText(typed);
        plain.paste();
        rich.paste();
        memo.paste();
        QCOMPARE(TextBoxGuard::textOf(&plain), typed);
        QCOMPARE(TextBoxGuard::textOf(&rich), typed);
        QCOMPARE(memo.text(), QString(typed).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        memo.setText(QStringLiteral("丁") + QChar(0x00A0) + QStringLiteral("戊\r\n己"));
        QCOMPARE(memo.text(), QStringLiteral("丁") + QChar(0x00A0) + QStringLiteral("戊\r\n己"));
    }

    // The rule comes with the box, wherever it is made: a dialog's line and
    // note made after the program started, an editable combo, a line whose
    // window gives it a validator once shown (a number box keeps its own rule
    // too), a grid cell's editor named by its column.
    void boxesMadeLaterAreHeldToo()
    {
        QDialog dialog;
        auto *grid = new QGridLayout(&dialog);
        grid->addWidget(new QLabel(QStringLiteral("姓名："), &dialog), 0, 0);
        auto *line = new QLineEdit(&dialog);
        grid->addWidget(line, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("備註"), &dialog), 1, 0);
        auto *note = new QPlainTextEdit(&dialog);
        grid->addWidget(note, 2, 0);
        auto *combo = new QComboBox(&dialog);
        combo->setEditable(true);
        combo->setAccessibleName(QStringLiteral("書類"));
        grid->addWidget(combo, 3, 1);
        auto *number = new QLineEdit(&dialog);
        grid->addWidget(new QLabel(QStringLiteral("數量"), &dialog), 4, 0);
        grid->addWidget(number, 4, 1);
        auto *rich = new QTextEdit(&dialog);
        rich->setAccessibleName(QStringLiteral("說明"));
        grid->addWidget(rich, 5, 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        number->setValidator(new QIntValidator(0, 99, number));
        number->hide();
        number->show();
        QCOMPARE(TextBoxGuard::captionOf(line), QStringLiteral("姓名"));
        QCOMPARE(TextBoxGuard::captionOf(note), QStringLiteral("備註"));
        QCOMPARE(TextBoxGuard::captionOf(combo->lineEdit()), QStringLiteral("書類"));
        QCOMPARE(TextBoxGuard::captionOf(number), QStringLiteral("數量"));
        for (QWidget *box : {static_cast<QWidget *>(line), static_cast<QWidget *>(note),
                             static_cast<QWidget *>(combo->lineEdit()), static_cast<QWidget *>(number),
                             static_cast<QWidget *>(rich)})
            for (const QString &text : controlTexts())
                QVERIFY2(pasteRefused(box, text).isEmpty(), qPrintable(nameOf(box) + QStringLiteral(": ") +
                                                                       pasteRefused(box, text)));
        // What the box's own rule allows still goes in, a note's line break too.
        QGuiApplication::clipboard()->setText(QStringLiteral("12"));
        number->clear();
        number->paste();
        QCOMPARE(number->text(), QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        number->selectAll();
        number->paste();
        QCOMPARE(number->text(), QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("第一行\n第二行\t完"));
        note->selectAll();
        note->paste();
        QCOMPARE(note->toPlainText(), QStringLiteral("第一行\n第二行\t完"));
        // A text the program itself puts in a box (a stored value shown) is
        // shown as it is; the window's own check refuses it at its save.
        Msg::history().clear();
        line->setText(controlTexts().first());
        note->setPlainText(controlTexts().first());
        QCoreApplication::processEvents();
        QCOMPARE(line->text(), controlTexts().first());
        QCOMPARE(note->toPlainText(), controlTexts().first());
        QVERIFY(Msg::history().isEmpty());

        QTableView view;
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("書名"), QStringLiteral("作者")});
        view.setModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.edit(model.index(1, 1));
        QCoreApplication::processEvents();
        auto *editor = view.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(TextBoxGuard::captionOf(editor), QStringLiteral("作者"));
        QVERIFY2(pasteRefused(editor, controlTexts().first()).isEmpty(),
                 qPrintable(pasteRefused(editor, controlTexts().first())));
    }
};

TAMREL_WINDOW_TEST_MAIN(TestEveryTextBox, WindowTesting::kSmallScreen)

#include "tstdb_everytextbox.moc"
