/*
 * Holds the logic of the cheque-book maintenance screen as plain members the form shows: lookup
 * pairs, the list of books, the edited fields, up to kSecuencias format-sequence rows and, for
 * pre-printed books, the cheques issued from the book. Preparar loads the lookups, then the list,
 * then a blank form; Seleccionar fills the form from a stored book; Grabar checks the fields and
 * saves the book and its changed sequences in one EjecutarEnTransaccion call. Each sequence row
 * carries a state derived from whether it was stored, so only the changes are sent. Rows must be
 * filled in order from the first, with no gaps.
 */
#include "treasury/UChequeras.h"

#include "core/uFunciones.h"

const QString TABMChequeras::kNinguno = QStringLiteral("[Ninguno]");

namespace {

// Which step of a save failed, to word the message.
ORBELIA_EXCEPCION(EFallaSecuencias, Exception);

// True only for a non-empty trimmed text made solely of ASCII digits: " 12 " passes, while "-1",
// "1.5" and "" fail.
bool EsNumero(const QString &t)
{
    const QString v = t.trimmed();
    if (v.isEmpty())
        return false;
    return std::all_of(v.cbegin(), v.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString TFilaSecuencia::TextoEstado(TEstado e)
{
    // Ignor, and any value outside the enum, fall through to "IGNOR".
    switch (e) {
    case Alta:
        return QStringLiteral("ALTA");
    case Modif:
        return QStringLiteral("MODIF");
    case Baja:
        return QStringLiteral("BAJA");
    case Ignor:
        break;
    }
    return QStringLiteral("IGNOR");
}

TABMChequeras::TABMChequeras(CMutual &mutual) : m(mutual), s(mutual) {}

void TABMChequeras::Preparar()
{
    TiposAnalitica.clear();
    TiposCheque.clear();
    Formatos.clear();
    // Only analytic types with a nombre_tabla are offered.
    const PRecSet tipos = m.Consultar(
        QStringLiteral("select id_tipo_analitica, descripcion from tipo_analitica where "
                       "nombre_tabla is not null order by id_tipo_analitica"));
    for (const cRecSet *r = tipos.get(); r; r = r->Siguiente())
        TiposAnalitica << qMakePair(r->Valor(QStringLiteral("id_tipo_analitica")),
                                    r->Valor(QStringLiteral("descripcion")));
    const PRecSet cheques = s.ListarTiposCheque();
    for (const cRecSet *r = cheques.get(); r; r = r->Siguiente())
        TiposCheque << qMakePair(r->Valor(QStringLiteral("id_tipo_comprob")),
                                 r->Valor(QStringLiteral("descripcion")));
    const PRecSet formatos = s.ListarFormatos();
    for (const cRecSet *r = formatos.get(); r; r = r->Siguiente())
        Formatos << qMakePair(r->Valor(QStringLiteral("id_formato")),
                              r->Valor(QStringLiteral("descripcion")));
    // The lookups are loaded first because Nueva takes the first cheque type as its default and
    // Seleccionar checks a book's types against these lists.
    CargarLista();
    Nueva();
}

void TABMChequeras::CargarLista()
{
    Lista.clear();
    const PRecSet filas = s.ListarChequeras();
    for (const cRecSet *r = filas.get(); r; r = r->Siguiente())
        Lista << TFilaLista{
            r->Valor(QStringLiteral("id_chequera")),  r->Valor(QStringLiteral("desc_tipo_comprob")),
            r->Valor(QStringLiteral("id_analitica")), r->Valor(QStringLiteral("nro_chequera")),
            r->Valor(QStringLiteral("nro_desde")),    r->Valor(QStringLiteral("nro_hasta"))};
}

// Defaults come from the TANA_BANCO and TCHEQ_PREIMPRESA definitions. Each sequence row gets its
// number i + 1, no format, state Ignor and not stored, so a save sends nothing for it until a
// format is chosen.
void TABMChequeras::Nueva()
{
    Modificando = false;
    Codigo.clear();
    TipoAnalitica = m.Definicion(QStringLiteral("TANA_BANCO"), false);
    Analitica.clear();
    DescripcionAnalitica.clear();
    // With no cheque types loaded, TipoComprob stays empty and PuedeGrabar refuses the save.
    TipoComprob = TiposCheque.isEmpty() ? QString() : TiposCheque.first().first;
    NroChequera.clear();
    Tipo = m.Definicion(QStringLiteral("TCHEQ_PREIMPRESA"), false);
    Letra.clear();
    Activa = true;
    Desde.clear();
    Hasta.clear();
    Proximo.clear();
    Proxima = 0;
    for (int i = 0; i < kSecuencias; ++i)
        Secuencias[i] = TFilaSecuencia{i + 1, QString(), QString(), TFilaSecuencia::Ignor, false};
    Emitidos.clear();
}

bool TABMChequeras::EsPreImpresa() const
{
    return Tipo == m.Definicion(QStringLiteral("TCHEQ_PREIMPRESA"), false);
}

bool TABMChequeras::Seleccionar(const QString &id)
{
    // A book whose analytic type or voucher type is missing from the loaded lists is refused.
    // These checks come before Nueva, so a refusal leaves the current form untouched.
    try {
        const auto c = s.LeerChequera(id);
        if (!c) {
            MensajeError(QStringLiteral("No se encontró la chequera %1").arg(id), Titulo);
            return false;
        }
        const bool tipoAnaliticaExiste =
            std::any_of(TiposAnalitica.cbegin(), TiposAnalitica.cend(),
                        [&](const auto &t) { return t.first == c->tipoAnalitica; });
        if (!tipoAnaliticaExiste) {
            MensajeError(
                QStringLiteral("No se encontró el tipo de analítica %1").arg(c->tipoAnalitica),
                Titulo);
            return false;
        }
        const bool tipoComprobExiste =
            std::any_of(TiposCheque.cbegin(), TiposCheque.cend(),
                        [&](const auto &t) { return t.first == c->tipoComprob; });
        if (!tipoComprobExiste) {
            MensajeError(
                QStringLiteral("No se encontró el tipo de comprobante %1").arg(c->tipoComprob),
                Titulo);
            return false;
        }
        // Nueva runs first, so sequence rows the query does not return stay empty and Ignor.
        Nueva();
        Modificando = true;
        Codigo = c->id;
        TipoAnalitica = c->tipoAnalitica;
        Analitica = c->idAnalitica;
        DescripcionAnalitica = m.DescripcionAnalitica(c->tipoAnalitica, c->idAnalitica);
        TipoComprob = c->tipoComprob;
        NroChequera = c->nroChequera;
        Tipo = c->tipo;
        Letra = c->letraSerie;
        Activa = c->activa;
        Desde = QString::number(c->desde);
        Hasta = QString::number(c->hasta);
        Proximo = QString::number(c->proximo);
        const PRecSet sec = s.SecuenciasDeChequera(c->id);
        for (const cRecSet *r = sec.get(); r; r = r->Siguiente()) {
            const int n = r->Valor(QStringLiteral("secuencia")).toInt();
            // Sequence numbers outside 1..kSecuencias are skipped.
            if (n < 1 || n > kSecuencias)
                continue;
            TFilaSecuencia &f = Secuencias[n - 1];
            f.idFormato = r->Valor(QStringLiteral("id_formato"));
            f.descripcion = r->Valor(QStringLiteral("descripcion"));
            // A stored row becomes Modif or Baja when edited, never Alta.
            f.guardada = true;
        }
        // A stored next sequence whose row has no format becomes 0, which PuedeGrabar refuses
        // until the user picks a valid one.
        Proxima = Proximas().contains(c->proxSec) ? c->proxSec : 0;
        if (EsPreImpresa())
            CargarEmitidos();
    } catch (const Exception &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    return true;
}

void TABMChequeras::CargarEmitidos()
{
    Emitidos.clear();
    // The query is built from Armar, so it uses the current field values. An amount that does not
    // parse shows as zero.
    const PRecSet filas = s.ChequesDeChequera(Armar());
    for (const cRecSet *r = filas.get(); r; r = r->Siguiente()) {
        const QString nro = r->Valor(QStringLiteral("nro_comprob"));
        Emitidos << TChequeDeChequera{
            r->Valor(QStringLiteral("id_comprob")),
            m.TextoNumeroComprobante(r->Valor(QStringLiteral("id_tipo_comprob")),
                                     r->Valor(QStringLiteral("letra_comprob")), -1,
                                     nro.toLongLong(), r->Valor(QStringLiteral("nro_sucursal"))),
            FormatearImporte(
                true,
                Currency::DesdeTexto(r->Valor(QStringLiteral("importe"))).value_or(Currency())),
            r->Valor(QStringLiteral("observaciones")), r->Valor(QStringLiteral("impreso"))};
    }
}

// Empty text passes here. PuedeGrabar is what requires the numeric fields to be filled in.
bool TABMChequeras::ValidarNumero(const QString &texto)
{
    if (texto.trimmed().isEmpty() || EsNumero(texto))
        return true;
    MensajeError(QStringLiteral("\"%1\" no es un número válido").arg(texto), Titulo);
    return false;
}

// Silent check, suited to enabling the save button. The letter must be exactly one character after
// trimming, Proxima must name a row that has a format, and editing also needs a code.
bool TABMChequeras::PuedeGrabar() const
{
    return !TipoAnalitica.isEmpty() && !Analitica.isEmpty() && !TipoComprob.isEmpty() &&
           !NroChequera.trimmed().isEmpty() && !Tipo.isEmpty() && Letra.trimmed().size() == 1 &&
           EsNumero(Desde) && EsNumero(Hasta) && EsNumero(Proximo) && Proxima > 0 &&
           Proximas().contains(Proxima) && (!Modificando || !Codigo.isEmpty());
}

// Numbers go through toLongLong, so text that is not a number yields 0. The letter is trimmed and
// upper-cased.
TChequera TABMChequeras::Armar() const
{
    TChequera c;
    c.id = Codigo;
    c.tipoAnalitica = TipoAnalitica;
    c.idAnalitica = Analitica;
    c.tipoComprob = TipoComprob;
    c.nroChequera = NroChequera.trimmed();
    c.tipo = Tipo;
    c.letraSerie = Letra.trimmed().toUpper();
    c.desde = Desde.trimmed().toLongLong();
    c.hasta = Hasta.trimmed().toLongLong();
    c.activa = Activa;
    c.proximo = Proximo.trimmed().toLongLong();
    c.proxSec = Proxima;
    return c;
}

void TABMChequeras::GrabarSecuencias(const QString &id)
{
    // Any failure is rethrown as EFallaSecuencias so that Grabar can word it as a sequence
    // failure. It still leaves the transaction lambda like any other exception.
    try {
        for (const TFilaSecuencia &f : Secuencias) {
            switch (f.estado) {
            case TFilaSecuencia::Alta:
                s.AltaSecuencia(id, f.secuencia, f.idFormato);
                break;
            case TFilaSecuencia::Modif:
                s.ModificarSecuencia(id, f.secuencia, f.idFormato);
                break;
            case TFilaSecuencia::Baja:
                s.BorrarSecuencia(id, f.secuencia);
                break;
            case TFilaSecuencia::Ignor:
                break;
            }
        }
    } catch (const Exception &e) {
        throw EFallaSecuencias(e.Mensaje());
    }
}

bool TABMChequeras::Grabar()
{
    // PuedeGrabar refuses silently, while ValidarNumero shows which text is not a number.
    if (!PuedeGrabar())
        return false;
    if (!ValidarNumero(NroChequera) || !ValidarNumero(Desde) || !ValidarNumero(Hasta) ||
        !ValidarNumero(Proximo))
        return false;
    const QString queNoSePudo = Modificando ? QStringLiteral("No se pudo modificar el registro")
                                            : QStringLiteral("No se pudo dar de alta el registro");
    // When editing, id stays the current code. For a new book it takes the id returned by
    // AltaChequera, so the sequences attach to the new record.
    QString id = Codigo;
    try {
        m.EjecutarEnTransaccion([&] {
            const TChequera c = Armar();
            if (Modificando)
                s.ModificarChequera(c);
            else
                id = s.AltaChequera(c);
            GrabarSecuencias(id);
        });
    } catch (const EFallaSecuencias &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudieron actualizar las secuencias de la chequera"),
                        e.Mensaje()),
            Titulo);
        return false;
    } catch (const Exception &e) {
        MensajeError(ConContexto(queNoSePudo, e.Mensaje()), Titulo);
        return false;
    }
    // Runs only after a successful save. Rows return to Ignor and guardada follows whether a
    // format remains, so a deleted row is no longer stored and choosing a format for it later
    // gives Alta again.
    for (TFilaSecuencia &f : Secuencias) {
        f.estado = TFilaSecuencia::Ignor;
        f.guardada = !f.idFormato.isEmpty();
    }
    if (!Modificando)
        MensajeAdvertencia(QStringLiteral("Se ha dado el alta correctamente"), Titulo);
    // After a new book is saved, the form switches to editing it under its new code.
    Modificando = true;
    Codigo = id;
    Letra = Letra.trimmed().toUpper();
    CargarLista();
    if (EsPreImpresa())
        CargarEmitidos();
    return true;
}

bool TABMChequeras::Eliminar()
{
    // Deletion needs a selected, stored book and a "Si" to the confirmation. The form is left
    // blank afterwards.
    if (!Modificando || Codigo.isEmpty())
        return false;
    if (Pregunta(QStringLiteral("Va a dar de baja el registro\r¿Está seguro?"), Titulo) !=
        Dialogos::Respuesta::Si)
        return false;
    try {
        s.BorrarChequera(Codigo);
    } catch (const Exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo dar de baja el registro"), e.Mensaje()),
                     Titulo);
        return false;
    }
    CargarLista();
    Nueva();
    return true;
}

// The sequence numbers of rows that have a format, in row order. These are the valid choices for
// Proxima.
QList<int> TABMChequeras::Proximas() const
{
    QList<int> r;
    for (const TFilaSecuencia &f : Secuencias)
        if (!f.idFormato.isEmpty())
            r << f.secuencia;
    return r;
}

// Example: with rows 1 and 2 filled, row index 3 is refused with a message because row 3 is empty.
bool TABMChequeras::PuedeEditarSecuencia(int fila) const
{
    if (fila < 0 || fila >= kSecuencias)
        return false;
    if (fila > 0 && Secuencias[fila - 1].idFormato.isEmpty()) {
        MensajeError(QStringLiteral("Las secuencias deben completarse en orden"), Titulo);
        return false;
    }
    return true;
}

QList<QPair<QString, QString>> TABMChequeras::FormatosParaFila(int fila) const
{
    QList<QPair<QString, QString>> r;
    // "[Ninguno]" heads the choices only for the last row or for a row whose next row is empty, so
    // only the tail of the strip can be cleared. An out-of-range row gets just Formatos.
    if (fila == kSecuencias - 1 ||
        (fila >= 0 && fila < kSecuencias - 1 && Secuencias[fila + 1].idFormato.isEmpty()))
        r << qMakePair(QString(), kNinguno);
    return r + Formatos;
}

// Choices that would leave a gap are ignored without a message. Clearing a row marks it Baja if it
// was stored and Ignor otherwise, and drops Proxima to 0 if Proxima pointed at that row.
void TABMChequeras::ElegirFormato(int fila, const QString &idFormato)
{
    if (fila < 0 || fila >= kSecuencias)
        return;
    TFilaSecuencia &f = Secuencias[fila];
    if (idFormato.isEmpty() || idFormato == kNinguno) {
        // Clearing a row in the middle would leave a gap on the strip.
        if (fila < kSecuencias - 1 && !Secuencias[fila + 1].idFormato.isEmpty())
            return;
        f.idFormato.clear();
        f.descripcion.clear();
        f.estado = f.guardada ? TFilaSecuencia::Baja : TFilaSecuencia::Ignor;
        if (Proxima == f.secuencia)
            Proxima = 0;
        return;
    }
    // A format cannot be placed after an empty row.
    if (fila > 0 && Secuencias[fila - 1].idFormato.isEmpty())
        return;
    f.idFormato = idFormato;
    f.descripcion.clear();
    // An id not found in Formatos leaves the description empty.
    for (const auto &[id, d] : Formatos)
        if (id == idFormato)
            f.descripcion = d;
    // A stored row becomes Modif even when the same format is chosen again.
    f.estado = f.guardada ? TFilaSecuencia::Modif : TFilaSecuencia::Alta;
}

bool TABMChequeras::AnularNumero(int fila)
{
    if (fila < 0 || fila >= Emitidos.size())
        return false;
    try {
        // The entry is removed from Emitidos only after the transaction succeeds, so a failure
        // leaves the list as it was.
        m.EjecutarEnTransaccion([&] { s.QuitarNumero(Emitidos[fila].idComprob); });
    } catch (const Exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo anular el número"), e.Mensaje()),
                     Titulo);
        return false;
    }
    Emitidos.removeAt(fila);
    return true;
}
