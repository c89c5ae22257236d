#include "settings/PriceListWindow.h"

#include "core/Msg.h"
#include "core/NumberBox.h"
#include "settings/SettingsTextFile.h"
#include "ui/MaintenanceBar.h"
#include "ui/NumberBoxes.h"
#include "ui/publicMod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>

PriceListWindow::PriceListWindow(const QString &title, const RowIdTable &table, QList<ListColumn> columns,
                                 QString notFound, int sortColumn)
    : RuleEditorWindow(title, table),
      m_columns(std::move(columns)),
      m_notFound(std::move(notFound)),
      m_sortColumn(sortColumn)
{
}

QLayout *PriceListWindow::makeButtonRow(QWidget *parent)
{
    CMDBut = MaintenanceBar::makeButtons(parent);
    makeBar(CMDBut, [this] { SaveAdd(); }, [this] { SaveModify(); });
    return MaintenanceBar::buttonRow(CMDBut);
}

QLineEdit *PriceListWindow::numberBox(QWidget *parent, int width)
{
    auto *box = new QLineEdit(parent);
    box->setFixedWidth(width);
    return box;
}

QLabel *PriceListWindow::label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

QHBoxLayout *PriceListWindow::line(std::initializer_list<QWidget *> widgets)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return h;
}

void PriceListWindow::CMDBut_Click(int index)
{
    Bar->click(MaintenanceBar::Button(index));
}

void PriceListWindow::LoadList()
{
    LoadRuleList();
}

QList<QPair<QString, int>> PriceListWindow::listHeaders() const
{
    QList<QPair<QString, int>> headers;
    for (const ListColumn &c : m_columns)
        headers << qMakePair(c.header, c.twips);
    return headers;
}

QStringList PriceListWindow::listColumns() const
{
    QStringList columns;
    for (const ListColumn &c : m_columns)
        columns << c.column;
    return columns;
}

void PriceListWindow::showRule(const Recordset &rule)
{
    for (const Box &b : m_boxes)
        b.edit->setText(fieldText(fieldKindOf(m_table.column(b.column)->type), rule.value(b.column)));
}

bool PriceListWindow::checkFields()
{
    // Digits past what a number holds (2^63) are out of range, not "no
    // number": told with the range.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    static const QRegularExpression amount(QStringLiteral("^\\s*[+-]?[0-9]+(\\.[0-9]{0,2})?\\s*$"));
    for (const Box &b : m_boxes) {
        const ColType type = m_table.column(b.column)->type;
        const NumberBox::Kind kind = type == ColType::Money ? NumberBox::Kind::Amount : NumberBox::Kind::Whole;
        const QRegularExpression &digits = kind == NumberBox::Kind::Amount ? amount : whole;
        if ((type != ColType::Int && type != ColType::Money) || !digits.match(b.edit->text()).hasMatch()
            || NumberBox::holds(kind, b.edit->text()))
            continue;
        if (const QString why = m_table.refusal({{b.column, b.edit->text()}}); !why.isEmpty()) {
            Msg::show(why, Msg::NoIcon, {}, Msg::Ok, this);
            b.edit->setFocus();
            b.edit->selectAll();
            return false;
        }
    }
    QList<NumberBoxes::Field> fields;
    for (const Box &b : m_boxes) {
        const ColType type = m_table.column(b.column)->type;
        if (type == ColType::Int || type == ColType::Money)
            fields << NumberBoxes::Field{b.edit, b.caption,
                                         type == ColType::Money ? NumberBox::Kind::Amount : NumberBox::Kind::Whole,
                                         !b.required && !m_table.required.contains(b.column)};
    }
    if (!NumberBoxes::hold(fields, this))
        return false;
    // Then each number within its column's range, refused before anything is written.
    for (const Box &b : m_boxes) {
        const QString why = m_table.refusal({{b.column, b.edit->text()}});
        if (why.isEmpty())
            continue;
        Msg::show(why, Msg::NoIcon, {}, Msg::Ok, this);
        b.edit->setFocus();
        b.edit->selectAll();
        return false;
    }
    return true;
}

QHash<QString, QString> PriceListWindow::rowTexts(bool adding) const
{
    QHash<QString, QString> texts;
    for (const Box &b : m_boxes) {
        const QString typed = b.edit->text();
        texts.insert(b.column, adding && typed.trimmed().isEmpty() ? b.blank : typed);
    }
    return texts;
}

void PriceListWindow::SaveAdd()
{
    if (checkFields())
        writeRule(-1, rowTexts(true));
}

void PriceListWindow::SaveModify()
{
    if (checkFields())
        writeRule(Bar->pickedRowId(), rowTexts(false));
}

void PriceListWindow::afterSave(qint64)
{
    // The mode stays for the next row; the list and the boxes start afresh.
    LoadList();
    ClearFields();
}

void PriceListWindow::afterDelete()
{
    LoadList();
    ClearFields();
}

QString PriceListWindow::goneMessage(const QTreeWidgetItem *item) const
{
    return m_notFound.arg(item ? item->text(m_sortColumn) : QString());
}

void PriceListWindow::place(const QSize &wanted)
{
    resizeWithinScreen(wanted);
    publicMod::CenterForm(this);
}
