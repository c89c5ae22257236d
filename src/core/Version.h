#pragma once
#include <QString>

// Texts of the main window's status bar (the build text names no other platform).
inline const QString kSoftwareVersion = QStringLiteral("5.00");
inline const QString kBuildText = QStringLiteral("5.94.20170424");

// The program's version as major.minor.revision (the project's version in CMakeLists.txt).
inline constexpr int kVersionMajor = 5;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;
