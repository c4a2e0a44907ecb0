/*
 * Searches the accounts of one analytic type and records the one chosen. Asociar should run before
 * AsignarTipoAnalitica, since only the TipoSocio it reads lets a type count as members. Consultar
 * then queries either the socios table by its code and description columns or the type's own
 * accounts. Elegir keeps the id and the description of one result.
 */
#include "reports/UBusquedaAnalitica.h"

void TBusquedaAnalitica::Asociar()
{
    TipoSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
}

void TBusquedaAnalitica::AsignarTipoAnalitica(const QString &tipo)
{
    TipoAnalitica = tipo;
    // An empty type never counts as members, even when TipoSocio is empty too.
    EsSocio = !tipo.isEmpty() && tipo == TipoSocio;
    if (EsSocio) {
        Tabla = QStringLiteral("socios");
        CampoCodigo = QStringLiteral("legajo");
        CampoDescripcion = QStringLiteral("descripcion");
        TituloCodigo = QStringLiteral("Legajo");
    } else {
        Tabla.clear();
        CampoCodigo.clear();
        CampoDescripcion.clear();
        TituloCodigo = QStringLiteral("Codigo");
    }
}

QList<TResultadoAnalitica> TBusquedaAnalitica::Consultar(int criterio, const QString &texto)
{
    if (TipoAnalitica.isEmpty())
        throw EBuscarAnaliticaError(QStringLiteral("No se especificó un tipo de analítica"));
    QList<TResultadoAnalitica> r;
    PRecSet filas;
    if (EsSocio) {
        if (Tabla.isEmpty() || CampoCodigo.isEmpty() || CampoDescripcion.isEmpty())
            throw EBuscarAnaliticaError(QStringLiteral("No se especificaron todos los valores"));
        // By code the search matches the end of the file number; otherwise it searches the
        // description column.
        filas = criterio == PorCodigo ? m.BuscarPorFinDeColumna(Tabla, CampoCodigo, {}, texto)
                                      : m.BuscarPorColumna(Tabla, CampoDescripcion, {}, texto);
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            r.append({f->Valor(CampoCodigo), f->Valor(CampoDescripcion),
                      f->Valor(QStringLiteral("id_analitica"))});
        return r;
    }
    filas = criterio == PorCodigo ? m.BuscarAnaliticaPorCodigo(TipoAnalitica, texto)
                                  : m.BuscarAnaliticaPorDescripcion(TipoAnalitica, texto);
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        const QString id = f->Valor(QStringLiteral("id_analitica"));
        // Other accounts show their id as the code too, so Elegir takes the same value whichever
        // field it reads.
        r.append({id, f->Valor(QStringLiteral("descripcion")), id});
    }
    return r;
}

void TBusquedaAnalitica::Elegir(const TResultadoAnalitica &r)
{
    // Members are chosen by their account id, not by the file number shown in the list.
    IdAnalitica = EsSocio ? r.idAnalitica : r.codigo;
    DescripcionAnalitica = r.descripcion;
}
