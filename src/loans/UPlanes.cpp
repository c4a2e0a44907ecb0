/*
 * Reads and writes rows of the planes table and keeps the plan form's rules apart from any widget.
 * kColumnas fixes one column order that is shared by the select in Obtener, the row image in
 * Imagen, the insert in Alta and the update in Modificar, and ListaValores must produce its values
 * in that same order. TEdicionPlan::Cargar reads a plan and keeps its image. Grabar normalizes the
 * plan, then inserts it or, after checking under a row lock that the image is unchanged, updates
 * it inside one transaction, and finally reloads it. The two free functions convert the rate
 * between the typed percentage and the stored fraction.
 */
#include "loans/UPlanes.h"

#include "data/uRecSet.h"
#include "data/uSQL.h"

#include <QRegularExpression>

namespace {

// The columns in the order the insert writes them.
const QStringList kColumnas = {
    QStringLiteral("idplan"),
    QStringLiteral("descripcion"),
    QStringLiteral("nivel"),
    QStringLiteral("nivel_usuario"),
    QStringLiteral("cuotas"),
    QStringLiteral("tnav"),
    QStringLiteral("id_tipo_analitica"),
    QStringLiteral("id_analitica"),
    QStringLiteral("id_cuenta_contable"),
    QStringLiteral("obtencion_descuento"),
    QStringLiteral("permite_mas_de_uno"),
    QStringLiteral("suspendido"),
    QStringLiteral("especial"),
    QStringLiteral("proveed_en_cuotas"),
    QStringLiteral("tipo"),
    QStringLiteral("induccion"),
    QStringLiteral("codigo_prestacion"),
    QStringLiteral("factor_sueldo"),
    QStringLiteral("valor_alta"),
    QStringLiteral("valor_baja"),
    QStringLiteral("ignorar_gastos_intereses"),
};

// Booleans are always written as 1 or 0, never NULL, unlike the text columns.
QString Bit(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// A stored decimal without the zeros the column's scale adds ("0.072500" → "0.0725").
QString SinCerosFinales(QString t)
{
    // Only a text with a decimal point is trimmed, so an integer such as "100" keeps its zeros,
    // while "5.000" loses them and then its point, giving "5".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

} // namespace

std::optional<QString> PorcentajePlanAFraccion(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{0,3})(?:[.,](\\d{0,2}))?$"));
    // The percent sign and surrounding blanks are dropped first, so " 7,5 % " is read as "7,5".
    const QString t = texto.trimmed().remove(QLatin1Char('%')).trimmed();
    const auto c = formato.match(t);
    // Rejects an empty text, anything the pattern refuses (four integer digits, three decimals, a
    // sign, letters) and a lone "." or "," where both groups are empty. "7." and ".5" pass, with
    // the missing group read as zero.
    if (t.isEmpty() || !c.hasMatch() || (c.captured(1).isEmpty() && c.captured(2).isEmpty()))
        return std::nullopt;
    // Hundredths of a percent are ten-thousandths of the fraction: exact in integers.
    const qint64 centesimos =
        c.captured(1).toLongLong() * 100 + c.captured(2).leftJustified(2, QLatin1Char('0')).toInt();
    // The integer part is hundredths / 10000 and the remainder is padded to four digits. "7,5"
    // gives 750, then "0.0750", then "0.075". "100" gives 10000, then "1.0000", then "1".
    return SinCerosFinales(QStringLiteral("%1.%2")
                               .arg(centesimos / 10000)
                               .arg(centesimos % 10000, 4, 10, QLatin1Char('0')));
}

QString FraccionAPorcentajePlan(const QString &fraccion)
{
    const auto v = Currency::DesdeTexto(fraccion.trimmed());
    // An empty or unparsable fraction yields an empty text rather than zero.
    if (fraccion.trimmed().isEmpty() || !v)
        return QString();
    // The fraction's ten-thousandths are the percentage's hundredths.
    return Currency::DesdeCentavos(v->Diezmilesimos()).Texto(2);
}

QList<TPlanListado> TServicioPlanes::Listar()
{
    // Plans with source 'F' are left out. The NULL test keeps plans without a source, which <>
    // alone would drop.
    const auto filas = m.Consultar(QStringLiteral(
        "select idplan, descripcion, tipo, obtencion_descuento from planes "
        "where obtencion_descuento is null or obtencion_descuento <> 'F' order by descripcion"));
    QList<TPlanListado> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << TPlanListado{f->Valor(QStringLiteral("idplan")),
                          f->Valor(QStringLiteral("descripcion")), f->Valor(QStringLiteral("tipo")),
                          f->Valor(QStringLiteral("obtencion_descuento"))};
    return r;
}

std::optional<TPlan> TServicioPlanes::Obtener(const QString &id)
{
    // The columns are read in kColumnas order, and only the first row returned is used.
    const auto f = m.Consultar(QStringLiteral("select ") + kColumnas.join(QStringLiteral(", ")) +
                               QStringLiteral(" from planes where idplan = ") + m.Q(id));
    if (!f)
        return std::nullopt;
    auto v = [&](const char *c) { return f->Valor(QLatin1String(c)); };
    TPlan p;
    p.idplan = v("idplan");
    p.descripcion = v("descripcion");
    p.nivel = v("nivel");
    p.nivelUsuario = v("nivel_usuario");
    p.cuotas = v("cuotas");
    // The two decimal columns lose the zeros their scale adds, so the form gets "0.0725" and not
    // "0.072500". Imagen still reads the raw stored text.
    p.tnav = SinCerosFinales(v("tnav"));
    p.idTipoAnalitica = v("id_tipo_analitica");
    p.idAnalitica = v("id_analitica");
    p.idCuentaContable = v("id_cuenta_contable");
    p.obtencionDescuento = v("obtencion_descuento");
    p.permiteMasDeUno = m.EsVerdadero(v("permite_mas_de_uno"));
    p.suspendido = m.EsVerdadero(v("suspendido"));
    p.especial = m.EsVerdadero(v("especial"));
    p.proveedEnCuotas = v("proveed_en_cuotas");
    p.tipo = v("tipo");
    p.induccion = v("induccion");
    p.codigoPrestacion = v("codigo_prestacion");
    p.factorSueldo = SinCerosFinales(v("factor_sueldo"));
    p.valorAlta = v("valor_alta");
    p.valorBaja = v("valor_baja");
    p.ignorarGastosIntereses = m.EsVerdadero(v("ignorar_gastos_intereses"));
    return p;
}

QString TServicioPlanes::Imagen(const QString &id, bool bloquear)
{
    QStringList partes;
    // ifnull writes '~' for a NULL column because concat_ws skips NULL arguments. Without it, a
    // NULL would shift the later values and different rows could read alike.
    for (const QString &c : kColumnas)
        partes << QStringLiteral("ifnull(%1, '~')").arg(c);
    // With bloquear, the select ends in "for update", so the row stays locked for the rest of the
    // transaction while Modificar compares and writes.
    return m.ConsultarValor(QStringLiteral("select concat_ws('|', ") +
                            partes.join(QStringLiteral(", ")) +
                            QStringLiteral(") from planes where idplan = ") + m.Q(id) +
                            (bloquear ? QStringLiteral(" for update") : QString()));
}

QStringList TServicioPlanes::ListaValores(const TPlan &p) const
{
    // The order here must follow kColumnas exactly: Alta pairs the values with the columns by
    // position, and Modificar pairs them by index.
    return {
        ValorONulo(p.idplan),
        ValorONulo(p.descripcion),
        ValorONulo(p.nivel),
        ValorONulo(p.nivelUsuario),
        ValorONulo(p.cuotas),
        ValorONulo(p.tnav),
        ValorONulo(p.idTipoAnalitica),
        ValorONulo(p.idAnalitica),
        ValorONulo(p.idCuentaContable),
        ValorONulo(p.obtencionDescuento),
        Bit(p.permiteMasDeUno),
        Bit(p.suspendido),
        Bit(p.especial),
        ValorONulo(p.proveedEnCuotas),
        ValorONulo(p.tipo),
        ValorONulo(p.induccion),
        ValorONulo(p.codigoPrestacion),
        ValorONulo(p.factorSueldo),
        ValorONulo(p.valorAlta),
        ValorONulo(p.valorBaja),
        Bit(p.ignorarGastosIntereses),
    };
}

QString TServicioPlanes::Alta(const TPlan &plan)
{
    TPlan p = plan;
    // Any code in the incoming plan is replaced by the next value of the plans' sequence,
    // formatted as an Id5 code.
    p.idplan = m.FormatearId(TNucleo::Id5, m.SiguienteValor(QStringLiteral("MutualSeqIDPlanes")));
    m.Ejecutar(QStringLiteral("insert into planes (") + kColumnas.join(QStringLiteral(", ")) +
               QStringLiteral(") values (") + ListaValores(p).join(QStringLiteral(", ")) +
               QLatin1Char(')'));
    return p.idplan;
}

void TServicioPlanes::Modificar(const TPlan &p, const QString &imagen)
{
    // The row is reread under a lock and compared with the image taken by Cargar. Any column
    // changed elsewhere makes the two differ, and the save stops before writing.
    if (Imagen(p.idplan, true) != imagen)
        throw EPlanModificado(QStringLiteral("El plan fue modificado por otro usuario mientras "
                                             "lo editaba. Vuelva a cargarlo."));
    const QStringList valores = ListaValores(p);
    QStringList asignaciones;
    // Starting at 1 skips idplan, the key, which is used only in the where clause.
    for (int i = 1; i < kColumnas.size(); ++i)
        asignaciones << kColumnas[i] + QStringLiteral(" = ") + valores[i];
    m.Ejecutar(QStringLiteral("update planes set ") + asignaciones.join(QStringLiteral(", ")) +
               QStringLiteral(" where idplan = ") + m.Q(p.idplan));
}

QList<QPair<QString, QString>> TServicioPlanes::ListarCuentas()
{
    const auto filas = m.Consultar(QStringLiteral(
        "select id_cuenta_contable, descripcion from cuentas_contables order by descripcion"));
    QList<QPair<QString, QString>> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append({f->Valor(QStringLiteral("id_cuenta_contable")),
                  f->Valor(QStringLiteral("descripcion"))});
    return r;
}

QList<QPair<QString, QString>> TServicioPlanes::ListarTiposAnalitica()
{
    const auto filas = m.Consultar(QStringLiteral(
        "select id_tipo_analitica, descripcion from tipo_analitica order by descripcion"));
    QList<QPair<QString, QString>> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append({f->Valor(QStringLiteral("id_tipo_analitica")),
                  f->Valor(QStringLiteral("descripcion"))});
    return r;
}

QString TEdicionPlan::EtiquetaTasa(const QString &tipo, const QString &proveedEnCuotas)
{
    // Type P, and type C with proveedEnCuotas "1", get "Comisión:". Type D, type C with "0" or
    // empty, and any other type get "TNAV:".
    const bool comision = tipo == QLatin1String("P") ||
                          (tipo == QLatin1String("C") && proveedEnCuotas == QLatin1String("1"));
    return comision ? QStringLiteral("Comisión:") : QStringLiteral("TNAV:");
}

TPlan TEdicionPlan::Normalizado(TPlan p)
{
    // Each branch empties what a type does not use so that ListaValores writes NULL there. D drops
    // analytics and account; every type but C drops proveedEnCuotas; every type but P drops the
    // source and resets both flags.
    const bool prestamo = p.tipo == QLatin1String("D");
    const bool compra = p.tipo == QLatin1String("C");
    const bool prestacion = p.tipo == QLatin1String("P");
    if (prestamo) {
        p.idTipoAnalitica.clear();
        p.idAnalitica.clear();
        p.idCuentaContable.clear();
    }
    if (!compra)
        p.proveedEnCuotas.clear();
    if (!prestacion) {
        p.obtencionDescuento.clear();
        p.permiteMasDeUno = false;
        p.suspendido = false;
    }
    // The benefit fields are kept only for a P plan whose source is "X". Because the previous step
    // already emptied the source of non-P plans, C and D plans lose them as well.
    if (!prestacion || p.obtencionDescuento != QLatin1String("X")) {
        p.codigoPrestacion.clear();
        p.factorSueldo.clear();
        p.valorAlta.clear();
        p.valorBaja.clear();
    }
    return p;
}

bool TEdicionPlan::PuedeGrabar(const TPlan &p, bool nuevo)
{
    auto lleno = [](const QString &t) { return !t.trimmed().isEmpty(); };
    if (!nuevo && !lleno(p.idplan))
        return false;
    if (!lleno(p.descripcion) || !lleno(p.nivel) || !lleno(p.nivelUsuario) || !lleno(p.tipo) ||
        !lleno(p.induccion))
        return false;
    // C needs its analytics, account and financing choice, and P needs its discount source. D and
    // any other type need nothing more.
    if (p.tipo == QLatin1String("C"))
        return lleno(p.idTipoAnalitica) && lleno(p.idAnalitica) && lleno(p.proveedEnCuotas) &&
               lleno(p.idCuentaContable);
    if (p.tipo == QLatin1String("P"))
        return lleno(p.obtencionDescuento);
    return true;
}

std::optional<QString> TEdicionPlan::ErrorNumero(const QString &texto)
{
    // Accepts an optional sign, then digits with an optional point or comma part, or a decimal
    // part alone. "1,5", "-3." and ".25" pass, while "1.2.3" and "1e3" fail.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = texto.trimmed();
    // An empty field is not an error here; whether a field is required is decided by PuedeGrabar.
    if (t.isEmpty() || numero.match(t).hasMatch())
        return std::nullopt;
    return QStringLiteral("\"%1\" no es un número válido").arg(t);
}

std::optional<TPlan> TEdicionPlan::Cargar(const QString &id)
{
    auto p = m_servicio.Obtener(id);
    // When the plan is missing, both the loaded code and the image are cleared, so saving a
    // modification afterwards is refused.
    m_cargado = p ? id : QString();
    m_imagen = p ? m_servicio.Imagen(id, false) : QString();
    return p;
}

QString TEdicionPlan::Grabar(const TPlan &plan, bool nuevo)
{
    const TPlan p = Normalizado(plan);
    QString id;
    m.EjecutarEnTransaccion([&] {
        if (nuevo) {
            id = m_servicio.Alta(p);
        } else {
            // The image in m_imagen belongs to the row last loaded, so a plan with another code
            // cannot be checked against it.
            if (p.idplan != m_cargado)
                throw EPlanModificado(QStringLiteral("El plan no fue leído antes de modificarlo"));
            m_servicio.Modificar(p, m_imagen);
            id = p.idplan;
        }
    });
    // What is now stored is what the next save compares with.
    Cargar(id);
    return id;
}
