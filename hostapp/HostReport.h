#pragma once
#include <QString>
#include <exception>
#include <memory>

class QMessageBox;

namespace kolva::hostapp {

// What a message box shows of a failure: a short text for the user, and the
// technical part (the database's own message, the statement) apart, behind
// the box's details.
struct ErrorParts {
    QString text;
    QString details;
};
ErrorParts errorParts(const std::exception &e);

// The message box of a failure (its details behind the box's own button).
std::unique_ptr<QMessageBox> errorBox(const std::exception &e);

// What the person reads when the memory ran out on an input.
QString outOfMemoryMessage();

// Shows a message as the enterprise application would: a message box, or a
// line on standard error in batch mode.
void showError(const QString &message, bool batch);

// Shows a failure: in batch mode its whole text on standard error; otherwise
// a message box with the technical part behind "details".
void showError(const std::exception &e, bool batch);

} // namespace kolva::hostapp
