/*
 * Declares the controller and the form for loading collections in advance. The form exposes its
 * widgets as public pointers, set in its constructor, so the controller reads and fills them
 * directly. The controller lives in the form's m_controlador and holds a reference back to the
 * form and to the CMutual. Preparar creates it and calls Inicializar.
 */
#pragma once
// "Carga Anticipada de Cobranza": the screen holds only controls; TCargarCobranzaAnticipadamente
// lists the chosen member's pending order lines, lowers payroll lines and saves the load
// (TCargaAnticipada).

#include "collections/UCargaAnticipada.h"
#include "ui/UController.h"
#include "ui/UNewForm.h"

#include <memory>
#include <vector>

class QTreeWidget;
class QPushButton;
class TframeBusquedaSocio;
class TfrmCargaAnticipadaCobranza;

class TCargarCobranzaAnticipadamente : public TController
{
public:
    explicit TCargarCobranzaAnticipadamente(TfrmCargaAnticipadaCobranza &form, CMutual &mutual);

    bool Inicializar();
    void CambioSocio();
    void EditarImporte();
    bool PuedeGrabar() const;
    void Grabar();
    void Salir();

    // This is a read-only view of the listed lines, in the same order as the rows of
    // lvOrdenesCobranza.
    const std::vector<TLineaCargaAnticipada> &Lineas() const { return m_lineas; }

private:
    void Listar();

    // The controller borrows the form; the form owns the controller, so this reference stays valid
    // for the controller's whole life.
    TfrmCargaAnticipadaCobranza &Form;
    CMutual &m;
    TCargaAnticipada m_carga;
    // This holds the member code last listed. An empty value means nothing is listed, and
    // CambioSocio then always relists.
    QString m_socio;
    QString m_periodo;
    // Element i backs row i of lvOrdenesCobranza. EditarImporte changes amounts here and Grabar
    // copies the lines of the selected rows.
    std::vector<TLineaCargaAnticipada> m_lineas;
};

class TfrmCargaAnticipadaCobranza : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmCargaAnticipadaCobranza(QWidget *padre = nullptr);
    ~TfrmCargaAnticipadaCobranza() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // These are created in the constructor and stay non-null for the form's life.
    TframeBusquedaSocio *frameBusquedaSocio = nullptr;
    QTreeWidget *lvOrdenesCobranza = nullptr;
    QPushButton *btnGrabar = nullptr;
    QPushButton *btnSalir = nullptr;
    TCargarCobranzaAnticipadamente *Controlador() const { return m_controlador.get(); }
    void ActualizarAcciones();

private:
    CMutual &Mutual() const;

    CMutual *m_mutual = nullptr;
    std::unique_ptr<TCargarCobranzaAnticipadamente> m_controlador;
};
