// The file dialogs of Open and Save As, replaceable so that tests can answer
// them. An empty name means the dialog was cancelled.
#pragma once

#include <QString>
#include <functional>

class QWidget;

using OpenFileDialog = std::function<QString(QWidget* parent)>;
using SaveFileDialog = std::function<QString(QWidget* parent, const QString& proposedName)>;

// The name of a record file to open, or empty.
QString AskOpenFileName(QWidget* parent);
// The name to save under, proposing proposedName, or empty.
QString AskSaveFileName(QWidget* parent, const QString& proposedName);

// Install a replacement (an empty function restores the real dialog); each
// returns the one it replaces.
OpenFileDialog SetOpenFileDialog(OpenFileDialog dialog);
SaveFileDialog SetSaveFileDialog(SaveFileDialog dialog);

// The filters both dialogs offer, the record files first.
QStringList RecordFileFilters();
