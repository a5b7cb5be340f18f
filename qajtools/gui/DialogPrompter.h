#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "qajtools/core/WizardView.h"

namespace qaj::gui {

// The dialog's modal questions. The application asks the user; tests answer in their place.
class DialogPrompter {
  public:
    virtual ~DialogPrompter() = default;
    virtual void message(QWidget* owner, const QString& caption, const QString& text) = 0;
    virtual bool yesNo(QWidget* owner, const QString& caption, const QString& text) = 0;
    virtual std::optional<std::string> openFile(QWidget* owner, const FileDialogRequest& r) = 0;
    virtual std::optional<std::string> saveFile(QWidget* owner, const FileDialogRequest& r) = 0;
};

class QtDialogPrompter : public DialogPrompter {
  public:
    void message(QWidget* owner, const QString& caption, const QString& text) override;
    bool yesNo(QWidget* owner, const QString& caption, const QString& text) override;
    std::optional<std::string> openFile(QWidget* owner, const FileDialogRequest& r) override;
    std::optional<std::string> saveFile(QWidget* owner, const FileDialogRequest& r) override;
};

// "desc|pattern|desc|pattern||" as a file dialog's name filters: "desc (pattern)" lines.
QString nameFilters(const std::string& filter);

}  // namespace qaj::gui
