#pragma once
// The search over the accounts of one analytic type that the search frame of the entry screens
// offers, without widgets: members by their name or the end of their file number, any other
// type by the name or the end of the code of its accounts; and the account chosen.

#include "core/uMutual.h"

#include <QList>
#include <QString>

ORBELIA_EXCEPCION(EBuscarAnaliticaError, EMutualError);

struct TResultadoAnalitica
{
    QString codigo; // what the list shows: the file number for members
    QString descripcion;
    QString idAnalitica; // the account's id
};

class TBusquedaAnalitica
{
public:
    enum Criterio { PorNombre = 0, PorCodigo = 1 };

    explicit TBusquedaAnalitica(CMutual &mutual) : m(mutual) {}

    // Reads the members' type (definition TANA_SOCIO).
    void Asociar();
    // The type searched: members over socios by file number (code caption "Legajo"), the rest
    // over their accounts (code caption "Codigo").
    void AsignarTipoAnalitica(const QString &tipo);

    // EBuscarAnaliticaError "No se especificó un tipo de analítica" without a type, "No se
    // especificaron todos los valores" for members without table or fields.
    QList<TResultadoAnalitica> Consultar(int criterio, const QString &texto);
    // The account chosen: IdAnalitica and DescripcionAnalitica.
    void Elegir(const TResultadoAnalitica &r);

    QString Tabla;
    QString CampoCodigo;
    QString TipoAnalitica;
    QString IdAnalitica;
    QString DescripcionAnalitica;
    QString CampoDescripcion;
    QString TituloCodigo;
    QString TipoSocio;
    bool EsSocio = false;

private:
    CMutual &m;
};
