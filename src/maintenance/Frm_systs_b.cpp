#include "maintenance/Frm_systs_b.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "maintenance/QueryResultModel.h"
#include "maintenance/QueryTool.h"
#include "ui/JobProgress.h"
#include "ui/TextBoxGuard.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_systs_b);

Frm_systs_b::Frm_systs_b() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("Query Tools"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    TxtSQL = new QPlainTextEdit(this);
    TxtSQL->setMinimumHeight(90);
    TxtSQL->setTabChangesFocus(true);
    TxtSQL->setAccessibleName(QStringLiteral("SQL 指令"));
    top->addWidget(TxtSQL, 1);
    auto *buttons = new QVBoxLayout;
    CmdGo[1] = new QPushButton(QStringLiteral("執行指令"), this);
    CmdGo[0] = new QPushButton(QStringLiteral("清除指令"), this);
    buttons->addWidget(CmdGo[1]);
    buttons->addWidget(CmdGo[0]);
    buttons->addStretch();
    top->addLayout(buttons);
    Label1 = new QLabel(QStringLiteral("update authors set au_fname = 'A' where au_id = '1'\n"
                                       "delete from authors where au_id = '1'\n"
                                       "insert into authors (au_id, au_fname) values ('1', 'A')\n"
                                       "select DISTINCT au_fname from authors"),
                        this);
    Label1->setStyleSheet(QStringLiteral("background: transparent; color: #404040;"));
    top->addWidget(Label1);
    outer->addLayout(top);
    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setMaximumHeight(90);
    TxtMsg->setTabChangesFocus(true);
    TxtMsg->setAccessibleName(QStringLiteral("訊息"));
    outer->addWidget(TxtMsg);
    DGrid = new QTableView(this);
    DGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    outer->addWidget(DGrid, 1);

    for (int i = 0; i < 2; ++i)
        connect(CmdGo[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdGo_Click(i); });
    setTabOrder(TxtSQL, CmdGo[1]);
    setTabOrder(CmdGo[1], CmdGo[0]);
    setTabOrder(CmdGo[0], TxtMsg);
    setTabOrder(TxtMsg, DGrid);
    resize(900, 620);
}

void Frm_systs_b::CmdGo_Click(int Index)
{
    if (Index == 0) {
        TxtSQL->clear();
        TxtMsg->clear();
        return;
    }
    RunSql();
}

void Frm_systs_b::log(const QString &entry)
{
    TxtMsg->insertPlainText(entry + QLatin1Char('\n'));
}

// Each column as wide as its heading and the texts of the first rows, up to
// a cap: a wide result (a hundred columns of long texts) is sized from a
// few short pieces, not by laying out every cell.
void Frm_systs_b::sizeColumns()
{
    const QFontMetrics heads(DGrid->horizontalHeader()->font());
    const QFontMetrics cells(DGrid->font());
    const int pad = 2 * DGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DGrid) + 12;
    const int widest = cells.horizontalAdvance(QLatin1Char('M')) * 24;
    const int rows = std::min(m_result->rowCount(), QueryResultModel::kSizedRows);
    for (int c = 0; c < m_result->columnCount(); ++c) {
        int width = heads.horizontalAdvance(m_result->headerData(c, Qt::Horizontal).toString()) + pad;
        for (int r = 0; r < rows && width < widest; ++r)
            width = std::max(width, cells.horizontalAdvance(m_result->index(r, c)
                                                                .data()
                                                                .toString()
                                                                .left(QueryResultModel::kSizedCharacters)
                                                                .section(QLatin1Char('\n'), 0, 0))
                                        + pad);
        DGrid->setColumnWidth(c, std::min(width, widest));
    }
}

void Frm_systs_b::RunSql()
{
    // Typed statements run for the developer only, however the window was opened.
    if (!StaffSession.isDeveloper()) {
        log(QueryTool::errorEntry(QStringLiteral("只在開發人員登入時使用")));
        return;
    }
    // As typed: a no-break space in a quoted text stays one.
    const QString sql = TextBoxGuard::textOf(TxtSQL);
    if (!sql.trimmed().isEmpty() && !QueryTool::isSingleSelect(sql)
        && Msg::show(QueryTool::question(sql), Msg::Warning, QStringLiteral("Query Tools"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    // On a connection of the run's own, closed after it, and with 停止.
    QueryTool::Run run;
    if (JobProgress::run(this, QStringLiteral("執行指令"), [&](BackgroundJob &job) { run = QueryTool::run(sql, &job); })
        == BackgroundJob::Outcome::Stopped)
        run = QueryTool::Run{false, false, {}, {}, 0, 0, QueryTool::errorEntry(BackgroundJob::kStopped)};
    if (run.ok && run.hasRows) {
        // The rows as the run kept them; each cell's text is made as the
        // grid paints it.
        if (!m_result) {
            m_result = new QueryResultModel(this);
            DGrid->setModel(m_result);
        }
        m_result->setRows(run.columns, run.rows);
        sizeColumns();
    }
    log(run.logLine);
}

void Frm_systs_b::closeEvent(QCloseEvent *event)
{
    ShopWindow::closeEvent(event);
    if (event->isAccepted() && WindowRegistry::find(QStringLiteral("Frm_systs_b")) == this)
        QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
