#pragma once
// Batch mode (--batch, or no screen): nobody sits at the program, so nothing
// may wait for a click. The module's messages go to standard error; a
// question, a form or a file choice that no option answers ends the run with
// its text on standard error and a non-zero status. A window that something
// still shows past the interaction service is closed at once (a dialog as if
// cancelled), its text written, and the run's status is 1.
#include "platform/ui/Interaction.h"

#include <QObject>

namespace kolva::hostapp {

class BatchMode : public QObject {
public:
    BatchMode();
    ~BatchMode() override;
    BatchMode(const BatchMode &) = delete;
    BatchMode &operator=(const BatchMode &) = delete;

    // Whether something asked a person for an answer during the run.
    bool unanswered() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Service;
    std::unique_ptr<Service> m_service;
    std::unique_ptr<ui::ScopedInteraction> m_scope;
};

} // namespace kolva::hostapp
