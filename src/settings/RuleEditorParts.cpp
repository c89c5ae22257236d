#include "settings/RuleEditorParts.h"

#include "db/Schema.h"

#include "db/RowIdTable.h"

#include "core/Msg.h"

#include "controls/GlossButton.h"
#include "ui/publicMod.h"
#include "settings/SettingsTextFile.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace RuleEditorParts {

namespace {
constexpr int kRowIdRole = Qt::UserRole + 1;
}

QTreeWidget *makeRuleList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    return list;
}

void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &headersTwips)
{
    list->clear();
    QStringList headers;
    for (const auto &h : headersTwips)
        headers << h.first;
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < headersTwips.size(); ++i)
        list->setColumnWidth(i, twipsToPixels(headersTwips.at(i).second, list));
}

void fill(QTreeWidget *list, const Recordset &rs, const QStringList &columns)
{
    // A money column shows its amount, not its hundredths.
    const TableDef *table = Schema::table(rs.table());
    QList<FieldKind> kinds;
    for (const QString &c : columns) {
        const Column *column = table ? table->find(c) : nullptr;
        kinds << (column && column->type == ColType::Money ? FieldKind::Money : FieldKind::Text);
    }
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < rs.rows().size(); ++r) {
        QStringList cells{QString::number(r + 1)};
        for (int i = 0; i < columns.size(); ++i)
            cells << fieldText(kinds.at(i), rs.rows().at(r).value(rs.fieldIndex(columns.at(i))));
        auto *item = new QTreeWidgetItem(cells);
        item->setData(0, kRowIdRole, rs.rowIds().at(r));
        items << item;
    }
    list->addTopLevelItems(items);
}

int position(const QTreeWidgetItem *item)
{
    return item ? item->text(0).toInt() : 0;
}

qint64 rowId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kRowIdRole).toLongLong() : -1;
}

void makeButtonBar(std::array<GlossButton *, 6> &buttons, QWidget *parent)
{
    const char *captions[] = {"新增", "修改", "刪除", "Esc 離開", "儲存", "取消"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new GlossButton(QString::fromUtf8(captions[i]), parent);
        buttons[i]->setMinimumSize(90, 32);
    }
    showEditState(buttons, false);
}

void showEditState(std::array<GlossButton *, 6> &buttons, bool editing)
{
    publicMod::ShowEditButtons(buttons, editing);
}

void buttonBarClick(int index, std::array<GlossButton *, 6> &buttons, QWidget *window, const EditorPick &pick,
                    const ButtonBarActions &actions)
{
    switch (index) {
    case 0:
        showEditState(buttons, true);
        pick.row = 0;
        pick.rowId = -1;
        pick.mode = 1;
        break;
    case 1:
        showEditState(buttons, true);
        pick.mode = 2;
        break;
    case 2: actions.remove(); break;
    case 3: publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), window); break;
    case 4:
        if (pick.mode == 1)
            actions.add();
        else if (pick.mode == 2)
            actions.modify();
        break;
    case 5: showEditState(buttons, false); break;
    default: break;
    }
}

bool finishWrite(const SqlResult &r, bool deleting, QWidget *window, const std::function<void()> &reload,
                 const std::function<void()> &clear)
{
    if (!r) {
        Msg::show((deleting ? QStringLiteral("刪除失敗:") : QStringLiteral("儲存失敗:")) + r.error, Msg::NoIcon, {},
                  Msg::Ok, window);
        if (deleting || r.error == RuleTables::goneMessage())
            reload();
        return false;
    }
    reload();
    clear();
    return true;
}

}  // namespace RuleEditorParts
