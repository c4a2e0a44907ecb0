#pragma once
// What every form of the reference tables shares: the service object it works on, Enter on a
// focused button pressing it (the forms' buttons are never default buttons, so that Enter typed
// in a field cannot save or start a new record by surprise), and their buttons.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QPushButton;

class TfrmBaseTablas : public TNewForm
{
    Q_OBJECT
public:
    TfrmBaseTablas(const QString &caption, QWidget *padre);
    ~TfrmBaseTablas() override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

protected:
    CMutual &Mutual() const;
    CMutual *MutualAsignado() const { return m_mutual; }
    void keyPressEvent(QKeyEvent *e) override;
    QPushButton *Boton(const QString &texto, const QString &nombre);

private:
    CMutual *m_mutual = nullptr;
};
