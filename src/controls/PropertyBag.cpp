/*
 * Keeps settings in a list searched from the front, with keys compared regardless of case; a write
 * takes the old entry out before deciding whether the new value is kept.
 */
#include "controls/PropertyBag.h"

PropertyBag::PropertyBag(std::initializer_list<QPair<QString, QVariant>> values)
{
    for (const auto &v : values)
        WriteProperty(v.first, v.second, QVariant());
}

QVariant PropertyBag::ReadProperty(const QString &key, const QVariant &defaultValue) const
{
    for (const auto &v : m_values)
        if (v.first.compare(key, Qt::CaseInsensitive) == 0)
            return v.second;
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    for (qsizetype i = 0; i < m_values.size(); ++i)
        if (m_values.at(i).first.compare(key, Qt::CaseInsensitive) == 0) {
            m_values.removeAt(i);
            break;
        }
    // An invalid default, as the constructor passes, skips this test, so the value is stored
    // whatever it is. A rewritten key moves to the end of keys().
    if (defaultValue.isValid() && value == defaultValue)
        return;
    m_values.append({key, value});
}

bool PropertyBag::contains(const QString &key) const
{
    for (const auto &v : m_values)
        if (v.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto &v : m_values)
        out << v.first;
    return out;
}
