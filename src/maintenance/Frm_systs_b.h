#pragma once
// Query Tools: runs a typed statement on the shop database (developer login
// only) and shows the rows it returns, with a log line per run. A single
// SELECT runs at once; any other statement only after a question naming it.

#include "ui/ShopWindow.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QueryResultModel;

class Frm_systs_b : public ShopWindow {
    Q_OBJECT
public:
    Frm_systs_b();

    QPlainTextEdit *TxtSQL = nullptr;
    std::array<QPushButton *, 2> CmdGo{};  // 清除指令, 執行指令
    QPlainTextEdit *TxtMsg = nullptr;
    QTableView *DGrid = nullptr;
    QLabel *Label1 = nullptr;

    void CmdGo_Click(int Index);
    void RunSql();

protected:
    // Closed, it is unloaded: the statement, the log and the result go with it.
    void closeEvent(QCloseEvent *event) override;

private:
    void log(const QString &entry);
    void sizeColumns();
    QueryResultModel *m_result = nullptr;
};
