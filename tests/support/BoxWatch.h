#pragma once
// Every box that came up over a test's windows, as the clerk read it; a box
// nobody answered is closed after a while (its title kept in `left`), so a
// case that fails does not hang in it. A message box up while a posting's
// counting box shows is kept in `covered`.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>

class BoxWatch : public QObject {
public:
    BoxWatch()
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            noteCovered();
            QWidget *modal = QApplication::activeModalWidget();
            if (modal != m_box) {
                m_box = modal;
                m_since.start();
                if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    shown << box->text().remove(QLatin1Char('\n'));
                    shownAt << QDateTime::currentMSecsSinceEpoch();
                }
                return;
            }
            if (m_box && m_since.elapsed() > 8000) {
                left << m_box->windowTitle();
                if (auto *d = qobject_cast<QDialog *>(m_box.data()))
                    d->reject();
            }
        });
        m_poll.start();
    }
    QStringList left;
    QStringList shown;
    QList<qint64> shownAt;  // when each came up, ms since the epoch
    QStringList covered;

private:
    void noteCovered()
    {
        const QWidgetList tops = QApplication::topLevelWidgets();
        const bool counting = std::any_of(tops.cbegin(), tops.cend(), [](const QWidget *w) {
            return w->objectName() == QLatin1String("PostingWait") && w->isVisible();
        });
        if (!counting)
            return;
        for (const QWidget *w : tops)
            if (const auto *box = qobject_cast<const QMessageBox *>(w); box && box->isVisible())
                if (const QString text = box->text().remove(QLatin1Char('\n')); !covered.contains(text))
                    covered << text;
    }
    QTimer m_poll;
    QPointer<QWidget> m_box;
    QElapsedTimer m_since;
};
