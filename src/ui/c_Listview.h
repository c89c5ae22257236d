#pragma once
// The list exporter: a list (columns and rows of a tree widget used as a list
// view) as an HTML report page. False, and no file touched, when the list is empty.

#include <QString>

class QTreeWidget;

class c_Listview {
public:
    bool Export_LisviewToHTML(const QTreeWidget *list, const QString &path, const QString &title,
                              const QString &styleSheet, QString *error = nullptr);
};
