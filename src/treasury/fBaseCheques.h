#pragma once
// What the cheque screens share: the service object they work on (the run's one unless a test
// sets another), Enter on a focused button pressing it, and their plain buttons and lists.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

class QPushButton;
class QTreeWidget;

class TfrmBaseCheques : public TNewForm
{
    Q_OBJECT
public:
    TfrmBaseCheques(const QString &caption, QWidget *padre);
    ~TfrmBaseCheques() override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

protected:
    CMutual &Mutual() const;
    void keyPressEvent(QKeyEvent *e) override;
    QPushButton *Boton(const QString &texto, const QString &nombre);
    QTreeWidget *Lista(const QStringList &columnas, const QString &nombre);

private:
    CMutual *m_mutual = nullptr;
};
