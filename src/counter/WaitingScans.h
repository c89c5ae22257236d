#pragma once
// The waiting line: codes scanned while the counter could not take them (a
// posting under way, the status window over the idle counter). They are the
// next customer's, or nobody's (the member's forgotten book, a re-read of the
// book just rented), so none is used unseen: the line names its codes beside
// the scan box, Shift+Esc or a click on it clears it, and the codes go into
// the next member's cart, or into a return, only after one question that
// names them. 〔否〕 clears the line. Window-free; the counter asks and shows.

#include "db/SessionAnswer.h"

#include <QString>
#include <QStringList>

class WaitingScans {
public:
    // Where the codes would go once the counter takes scans again.
    enum class Road { Rent, Return, BoxReturn, TakeBack };

    // A code scanned while the counter could not take it (blank codes are not kept).
    void add(const QString &code);
    const QStringList &codes() const { return m_codes; }
    bool isEmpty() const { return m_codes.isEmpty(); }

    // The line beside the scan box ("待刷2本：code、code"; the first two codes
    // in full, then "…") and its tip with every code; empty when none waits.
    QString label() const;
    QString tip() const;

    // Clears the line; the log names the codes dropped (nothing when none waited).
    SessionAnswer clear();

    // The one question before the codes are used on a road: for a rental it
    // names the member (name and card). The answer's question is set with
    // Yes/No; nothing is asked when the line is empty (question text empty).
    SessionAnswer offer(Road road, const QString &memberName, const QString &card) const;
    // The question's answer: 〔是〕 gives the codes, oldest first; 〔否〕 gives
    // none. Either way the line is empty afterwards; the log says which.
    QStringList answer(bool yes, SessionAnswer *log = nullptr);

    static inline const QString kTitle = QStringLiteral("待刷書籍");

private:
    QStringList m_codes;
};
