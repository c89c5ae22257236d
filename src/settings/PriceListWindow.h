#pragma once
// The frame of the price-list editors (預繳設定, 包月設定, 折數收費設定,
// 包時收費/提示設定, 計時收費設定, 促銷活動設定): the rule list numbered 1..n
// with each line holding its row's row id, a line of entry boxes and the
// maintenance bar, opened by the main menu as its child.
//
// 新增 and 修改 stay on after a save, so further rows can be added or changed
// until 取消: a landed save reloads the list, forgets the pick and clears the
// boxes. 取消 keeps the pick; a click in add mode copies the row into the
// boxes for a new row. A refused or failed save shows why and keeps what was
// typed; a row deleted meanwhile is refused and the list reloaded.
//
// Each number box is checked before a write, the refusal naming its field; an
// empty box is no refusal: a new row takes the field's blank value there
// (null when that is empty), a changed row keeps the column's value.

#include "settings/RuleEditorWindow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>

class GlossButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class PriceListWindow : public RuleEditorWindow {
    Q_OBJECT
public:
    std::array<GlossButton *, 6> CMDBut{};  // 新增, 修改, 刪除, Esc 離開, 儲存, 取消

    void CMDBut_Click(int index);
    // The list afresh (the pick forgotten), with what the editor shows beside it.
    virtual void LoadList();
    virtual void ClearFields() = 0;
    void SaveAdd();
    void SaveModify();

protected:
    // A list column after "編號": its header, width in twips and column.
    struct ListColumn {
        QString header;
        int twips;
        QString column;
    };
    // An entry box: its column, the field's name in a refusal and the text a
    // new row takes when the box is left empty (a required box, and a box of
    // a column the table requires, is refused empty).
    struct Box {
        QLineEdit *edit;
        QString column;
        QString caption;
        QString blank;
        bool required = false;
    };

    // notFound: the message of a row gone meanwhile, %1 the listed text of
    // the list column sortColumn (counted from 編號 = 0).
    PriceListWindow(const QString &title, const RowIdTable &table, QList<ListColumn> columns, QString notFound,
                    int sortColumn);

    // The bar's buttons in their row, made on parent.
    QLayout *makeButtonRow(QWidget *parent);
    // A number box, narrow, and a line of widgets reading as one sentence.
    static QLineEdit *numberBox(QWidget *parent, int width = 70);
    static QLabel *label(const QString &text, QWidget *parent);
    static QHBoxLayout *line(std::initializer_list<QWidget *> widgets);
    void setBoxes(QList<Box> boxes) { m_boxes = std::move(boxes); }
    const QList<Box> &boxes() const { return m_boxes; }

    // The boxes' checks before a write (every number box holds a number of
    // its column's kind, or is empty); false after the refusal.
    virtual bool checkFields();
    // Column -> text of the row to write; adding fills the blank values in.
    virtual QHash<QString, QString> rowTexts(bool adding) const;

    QList<QPair<QString, int>> listHeaders() const override;
    QStringList listColumns() const override;
    // The boxes from the row (null shows empty).
    void showRule(const Recordset &rule) override;
    void clearInputs() override { ClearFields(); }
    void afterSave(qint64 savedRowId) override;
    void afterDelete() override;
    QString goneMessage(const QTreeWidgetItem *item) const override;

    // Sized within the screen and placed in the free area.
    void place(const QSize &wanted);

private:
    QList<ListColumn> m_columns;
    QString m_notFound;
    int m_sortColumn;
    QList<Box> m_boxes;
};
