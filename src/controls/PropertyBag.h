#pragma once
// A control's saved settings as its window keeps them: one value per key, in
// the order the control writes them. Reading a key that is missing gives the
// control's default; writing a value equal to its default leaves the key out,
// so a setting only takes room once it differs.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<QPair<QString, QVariant>> values);

    QVariant ReadProperty(const QString &key, const QVariant &defaultValue = {}) const;
    // Stores value under key, or drops the key when value equals defaultValue.
    void WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue = {});

    bool contains(const QString &key) const;
    QStringList keys() const;  // in the order written
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QList<QPair<QString, QVariant>> m_values;
};
