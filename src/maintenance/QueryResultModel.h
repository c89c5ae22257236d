#pragma once
// The query tool's grid: the rows a run kept (QueryTool::Run), shown as they
// are, never copied into items. A cell's text is made when the grid asks for
// it, a long value cut to what a cell shows (QueryTool::kCellCharacters and
// "…"); null shows empty. The grid sizes its columns from the first
// kSizedRows rows alone, each text measured up to kSizedCharacters.

#include "db/Recordset.h"

class QueryResultModel : public RecordsetModel {
    Q_OBJECT
public:
    // The rows and the characters of a cell the column sizing reads.
    static constexpr int kSizedRows = 50;
    static constexpr int kSizedCharacters = 60;

    explicit QueryResultModel(QObject *parent = nullptr) : RecordsetModel(parent) {}

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // How many cell texts were asked for since the rows were set: what the
    // grid's sizing and painting read, never every cell of a wide result.
    qint64 textsAsked() const { return m_asked; }
    void setRows(const QStringList &headers, const QList<QVariantList> &rows);

    // A value as its cell shows it: cut to kCellCharacters and "…".
    static QString cellText(const QVariant &v);

private:
    mutable qint64 m_asked = 0;
};
