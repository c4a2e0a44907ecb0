#pragma once
// TBuscarAnalitica: the controller of the generic search frame over the accounts of one
// analytic type, for the entry screens that ask for an analytic account. The search itself is
// TBusquedaAnalitica's; this binds it to the frame: it lists the results, captions the code
// criterion ("Legajo" for members) and takes the account chosen.

#include "reports/UBusquedaAnalitica.h"
#include "ui/frBusquedaGenerica.h"

#include <functional>

class TBuscarAnalitica : public TControladorBusqueda, public TBusquedaAnalitica
{
public:
    explicit TBuscarAnalitica(CMutual &mutual) : TBusquedaAnalitica(mutual) {}

    // The frame it drives (not owned).
    TframeBusquedaGenerica *Frame = nullptr;
    // Called when an account is chosen (IdAnalitica and DescripcionAnalitica are set).
    std::function<void()> AlSeleccionar;

    // Binds the frame and reads the members' type.
    virtual void Asociar(TframeBusquedaGenerica *frame);
    void AsignarTipoAnalitica(const QString &tipo);

    // Failures are shown as "No se pudo realizar la búsqueda. <reason>", captioned "Búsqueda".
    void Buscar(TframeBusquedaGenerica &frame) override;
    void Seleccionar(QTreeWidgetItem *item, bool seleccionado) override;

private:
    QList<TResultadoAnalitica> m_resultados;
};
