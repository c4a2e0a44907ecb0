#pragma once
// "Ingreso Manual de Cobranza": a member, what was collected from it and how, typed one at a
// time; the intake screen keeps the rows and answers the window's events.

#include "collections/UProcesadorCobranza.h"
#include "core/Currency.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmIngresoManualCobranza;
}
class QButtonGroup;

class TfrmIngresoManualCobranza : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIngresoManualCobranza(QWidget *padre = nullptr);
    ~TfrmIngresoManualCobranza() override;

    void AsignarMutual(CMutual *mutual);

    QString Codigo() const;
    // tcNoProcesar when no result is chosen.
    TTipoCobranza Resultado() const;
    QString Importe() const;
    QString ImporteEsperado() const;
    QString Observaciones() const;
    // Shows a row of the intake list.
    void Mostrar(const QString &codigo, const QString &observaciones, TTipoCobranza resultado,
                 const QString &importe, const QString &importeEsperado);

    std::function<void(const QString &codigo, const QString &nombre, const QString &observaciones,
                       Currency importeEsperado, Currency importe, TTipoCobranza resultado)>
        OnAgregar;
    std::function<void()> OnAnterior;
    std::function<void()> OnSiguiente;
    std::function<void(bool &haySeleccion, bool &primero, bool &ultimo)> OnEstadoNavegacion;
    std::function<void()> OnQuitar;

    // Enables the actions by what is typed and where the selection is.
    void ActualizarAcciones();

private:
    void AgregarClick();

    std::unique_ptr<Ui::TfrmIngresoManualCobranza> ui;
    QButtonGroup *m_resultado;
};
