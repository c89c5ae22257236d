/*
 * Hands each line to the one installed writer, empty text included; without a writer, non-empty
 * lines go to the debug log.
 */
#include "core/ActivityLog.h"

#include <QDebug>

namespace ActivityLog {

namespace {
Writer &writer()
{
    static Writer w = nullptr;
    return w;
}
}  // namespace

void write(const QString &text, int colour)
{
    if (Writer w = writer())
        w(text, colour);
    else if (!text.isEmpty())
        qDebug().noquote() << "activity log:" << colour << text;
}

void setWriter(Writer w) { writer() = w; }

}  // namespace ActivityLog
