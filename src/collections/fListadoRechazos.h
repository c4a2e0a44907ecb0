#pragma once
// "Listado de Rechazos": an employer's rejections in two periods, read on a worker while a
// message window waits, then printed.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <thread>

class QComboBox;
class QPushButton;
class TEditPeriodo;

class TfrmListadoRechazos : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmListadoRechazos(QWidget *padre = nullptr);
    ~TfrmListadoRechazos() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    QComboBox *cbDependencia = nullptr;
    TEditPeriodo *txtPeriodo1 = nullptr;
    TEditPeriodo *txtPeriodo2 = nullptr;
    QPushButton *btnGenerar = nullptr;

private:
    CMutual &Mutual() const;
    void ActualizarAcciones();
    void Generar();

    CMutual *m_mutual = nullptr;
    std::thread m_hilo;
};
