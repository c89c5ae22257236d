#pragma once
#include <QString>

// Texts of the main window's status bar.
inline const QString kSoftwareVersion = QStringLiteral("5.00");
inline const QString kBuildText = QStringLiteral("5.94.20170424 XP/WIN7");
