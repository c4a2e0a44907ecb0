#pragma once
// "ABM de Códigos de Retorno": the return codes of each bank, their description and
// classification; new codes, changes and the copy of a whole bank's codes to another. The rules
// live in TEdicionCodigosRetorno; the form copies its fields in and shows what it answers.

#include "collections/UEdicionCodigosRetorno.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmABMCodigosRetorno;
}

class TfrmABMCodigosRetorno : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmABMCodigosRetorno(QWidget *padre = nullptr);
    ~TfrmABMCodigosRetorno() override;

    bool Preparar(const QStringList &argumentos) override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

public slots:
    void NuevoClick();
    void GrabarClick();
    void CancelarClick();
    void CopiarClick();

private:
    CMutual &Mutual() const;
    TCamposCodigoRetorno Campos() const;
    void MostrarCampos(const TCamposCodigoRetorno &campos);
    void ElegirBanco(int indice);
    void SeleccionCambiada();
    void LlenarCodigos();
    void ActualizarAcciones();

    std::unique_ptr<Ui::TfrmABMCodigosRetorno> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TEdicionCodigosRetorno> m_edicion;
    bool m_llenando = false; // the form is filling its lists: their signals are not the user's
};
