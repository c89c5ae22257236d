#pragma once
// An INI file: FileName, ApplicationKey (the section), GetValue and SetValue.
// Values are kept as plain "KEY=value" lines so the file stays readable and
// editable by hand; unknown sections and keys are kept as they are.

#include <QString>

class Cini {
public:
    QString FileName;
    QString ApplicationKey;

    // The value of key in the current section; empty when missing.
    QString GetValue(const QString &key) const;
    bool hasValue(const QString &key) const;
    // Writes key=value into the current section, creating file and section.
    bool SetValue(const QString &key, const QString &value);
};
