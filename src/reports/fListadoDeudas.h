#pragma once
// "Listado de Deudas": the loan debt of an employer's members for an open period, listed by a
// worker into the grid while a message window (not modal) says it may take long; then printed.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class TEditPeriodo;
class TfrmMensajeSimple;
class TListadoDeudas;
struct TFilaListadoDeudas;

class TfrmListadoDeudas : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmListadoDeudas(QWidget *padre = nullptr);
    ~TfrmListadoDeudas() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    bool Ejecutando() const { return m_ejecutando; }
    bool PeriodoValido() const { return m_periodoValido; }
    TfrmMensajeSimple *Mensaje() const { return m_mensaje; }

    TEditPeriodo *txtPeriodo = nullptr;
    QComboBox *cbDependencia = nullptr;
    QCheckBox *chkSoloProblemas = nullptr;
    QTableWidget *lvListadoDeudas = nullptr;
    QPushButton *btnGenerar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalir = nullptr;

signals:
    // The worker's end (the system's message 1025), delivered queued on the screen's thread.
    void FinListado();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    CMutual &Mutual() const;
    void ActualizarAcciones();
    void CargarDependencias();
    bool ValidarPeriodo(const QString &periodo);
    void CambioPeriodo(const QString &nuevo, const QString &anterior);
    void Generar();
    void AgregarFilas(const std::vector<TFilaListadoDeudas> &filas);
    void AlTerminar();
    void Imprimir();
    void Detener();

    CMutual *m_mutual = nullptr;
    TfrmMensajeSimple *m_mensaje = nullptr;
    bool m_periodoValido = false;
    bool m_ejecutando = false;
    std::atomic<bool> m_detener{false};
    std::thread m_hilo;
    std::shared_ptr<TListadoDeudas> m_listado;
    QString m_error;
};
