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
#include "ui/MainWindowLink.h"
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
    if (line && FieldReader::controlRefusal(QString(), text.left(line->maxLength())).isEmpty() &&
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

QList<QWidget *> textBoxes(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>())
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) &&
            w->window() == window && w->isVisibleTo(window) && w->isEnabled() && editable(w))
            out << w;
    return out;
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
        QWidget *w = WindowRegistry::window(name);
        QVERIFY(w);
        if (!w->isVisible())
            w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QSet<QWidget *> tried;
        QStringList faults;
        auto tryShown = [&](const QString &where) {
            for (QWidget *box : textBoxes(w)) {
                if (tried.contains(box))
                    continue;
                tried << box;
                for (const QString &text : controlTexts())
                    if (const QString wrong = pasteRefused(box, text); !wrong.isEmpty()) {
                        faults << nameOf(box) + where + QStringLiteral(": ") + wrong;
                        break;
                    }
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
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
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
