#include "app/file_dialogs.h"

#include <QFileDialog>
#include <utility>

namespace {

OpenFileDialog& OpenReplacement() {
    static OpenFileDialog dialog;
    return dialog;
}

SaveFileDialog& SaveReplacement() {
    static SaveFileDialog dialog;
    return dialog;
}

}  // namespace

QStringList RecordFileFilters() {
    return {QStringLiteral("KifuDataFile(*.dat)"), QStringLiteral("すべてのファイル (*.*)")};
}

QString AskOpenFileName(QWidget* parent) {
    if (OpenReplacement()) {
        return OpenReplacement()(parent);
    }
    QFileDialog dialog(parent, QStringLiteral("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(RecordFileFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().front();
}

QString AskSaveFileName(QWidget* parent, const QString& proposedName) {
    if (SaveReplacement()) {
        return SaveReplacement()(parent, proposedName);
    }
    QFileDialog dialog(parent, QStringLiteral("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(RecordFileFilters());
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().front();
}

OpenFileDialog SetOpenFileDialog(OpenFileDialog dialog) {
    return std::exchange(OpenReplacement(), std::move(dialog));
}

SaveFileDialog SetSaveFileDialog(SaveFileDialog dialog) {
    return std::exchange(SaveReplacement(), std::move(dialog));
}
