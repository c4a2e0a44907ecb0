// Return codes: the service operations and the rules of their maintenance screen.
#include "FixtureCobranzas.h"

#include "collections/UEdicionCodigosRetorno.h"

namespace {

// Fixture for the return-code tests. Codigos turns a bank's return codes into
// "codigo=descripcion/tipo" strings so a whole list can be checked in one comparison. Error runs a
// callable and returns the message of the Exception it throws, or "(sin error)" if it throws
// nothing.
class CodigosRetorno : public CobranzasTest
{
protected:
    // Each call makes a fresh service on the shared mutual connection, so nothing cached in
    // another service object is used. It walks the record set through Siguiente until it gets
    // null, so a bank with no codes gives an empty list. The tests rely on the listing's order:
    // for example, R01 comes before R10, and 55 before R12.
    QStringList Codigos(const QString &banco)
    {
        QStringList l;
        auto r = TServicioCobranzas(*mutual).ListarCodigosRetorno("BCO", banco);
        for (const cRecSet *f = r.get(); f; f = f->Siguiente())
            l << f->Valor("codigo") + "=" + f->Valor("descripcion") + "/" + f->Valor("tipo");
        return l;
    }
    // Only Exception and its subclasses are caught. Any other throw escapes and fails the test
    // instead of being compared as text.
    QString Error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Exception &e) {
            return e.Mensaje();
        }
        return "(sin error)";
    }
};

} // namespace

// Copying a bank's codes to another bank is all or nothing. One key that already exists in the
// target stops the whole copy, including codes that would not have collided.
TEST_F(CodigosRetorno, LaCopiaEsTodaONada)
{
    TServicioCobranzas s(*mutual);
    // Each Banco call makes a separate bank, even for the same processor constant. The assertions
    // on c show this: c never sees the codes copied into b.
    const QString a = Banco(PROCESADOR_COBRANZA_GALICIA), b = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    s.AltaCodigoRetorno({"BCO", a, "R01", "Cuenta cerrada", "CTA"});
    s.AltaCodigoRetorno({"BCO", a, "R02", "Falta de fondos", "FON"});
    // The returned number is the count of rows copied: two codes in a, so 2.
    EXPECT_EQ(s.CopiarCodigosRetorno("BCO", a, "BCO", b), 2);
    EXPECT_EQ(Codigos(b), QStringList({"R01=Cuenta cerrada/CTA", "R02=Falta de fondos/FON"}));
    try {
        // Running the same copy again hits R01 in b, and the copy reports it as
        // EMutualClaveDuplicada.
        s.CopiarCodigosRetorno("BCO", a, "BCO", b);
        FAIL() << "copied twice";
    } catch (const EMutualClaveDuplicada &e) {
        EXPECT_EQ(e.Mensaje(), "Clave duplicada");
    }
    // A target that has one of the codes gets none of them.
    const QString c = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    s.AltaCodigoRetorno({"BCO", c, "R02", "Propio", "OTR"});
    // R01 does not exist in c, yet it is not copied either. Only c's own R02 remains, with its own
    // description and type.
    EXPECT_THROW(s.CopiarCodigosRetorno("BCO", a, "BCO", c), EMutualClaveDuplicada);
    EXPECT_EQ(Codigos(c), QStringList({"R02=Propio/OTR"}));
    // From a bank without codes: nothing, and no error.
    const QString d = Banco(PROCESADOR_COBRANZA_GALICIA);
    // A source bank with no codes copies nothing and returns 0 without throwing, so c still has
    // its single code.
    EXPECT_EQ(s.CopiarCodigosRetorno("BCO", d, "BCO", c), 0);
    EXPECT_EQ(Codigos(c).size(), 1);
}

// Quotes and backslashes in the key and in the text must reach the table and come back unchanged.
// In C++, "R'\\" is R, a quote and one backslash.
TEST_F(CodigosRetorno, TextosYCodigosComoSeEscribieron)
{
    TServicioCobranzas s(*mutual);
    const QString a = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QString texto = "Orden de O'Brien \\ cerrada";
    s.AltaCodigoRetorno({"BCO", a, "R'\\", texto, "OTR"});
    auto r = s.BuscarCodigoRetorno("BCO", a, "R'\\");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Valor("descripcion"), texto);
    EXPECT_EQ(s.DescripcionCodigoRetorno("BCO", a, "R'\\"), texto);
    // A code that does not exist gives an empty description, not an exception.
    EXPECT_EQ(s.DescripcionCodigoRetorno("BCO", a, "NO"), "");
    // Changing the code keeps the bank and replaces the key in place.
    const TCodigoRetorno antes{"BCO", a, "R'\\", texto, "OTR"};
    s.ModificarCodigoRetorno(antes, {"BCO", a, "R90", "Otra 'nueva' \\", "FON"});
    EXPECT_EQ(Codigos(a), QStringList({"R90=Otra 'nueva' \\/FON"}));
    s.BorrarCodigoRetorno("BCO", a, "R90");
    EXPECT_TRUE(Codigos(a).isEmpty());
}

// Updates check the old values: the write applies only if the row still matches what this user
// read. Here another session changes the description first, so the second update is refused, and
// its message names the code as read (R10).
TEST_F(CodigosRetorno, OtroUsuarioLoCambioAntes)
{
    TServicioCobranzas s(*mutual);
    const QString a = Banco(PROCESADOR_COBRANZA_GALICIA);
    const TCodigoRetorno leido{"BCO", a, "R10", "Falta de fondos", "FON"};
    s.AltaCodigoRetorno(leido);
    std::shared_ptr<CBDAccess> conexion;
    // A second session with its own connection, returned through conexion, stands in for the other
    // user.
    auto otro = OtroPuesto(conexion);
    TServicioCobranzas(*otro).ModificarCodigoRetorno(leido, {"BCO", a, "R10", "Sin saldo", "FON"});
    EXPECT_EQ(Error([&] {
                  s.ModificarCodigoRetorno(leido, {"BCO", a, "R11", "Mío", "OTR"});
              }),
              "Otro usuario modificó o eliminó el código de retorno R10; vuelva a leerlo");
    // The other user's description survives, and neither R11 nor "Mío" was written.
    EXPECT_EQ(Codigos(a), QStringList({"R10=Sin saldo/FON"}));
}

// The service keeps the descriptions it has answered. A change made straight in the table is not
// seen until something is written through the same service object.
TEST_F(CodigosRetorno, LaDescripcionGuardadaSeOlvidaAlEscribir)
{
    TServicioCobranzas s(*mutual);
    const QString a = Banco(PROCESADOR_COBRANZA_GALICIA);
    s.AltaCodigoRetorno({"BCO", a, "R10", "Falta de fondos", "FON"});
    EXPECT_EQ(s.DescripcionCodigoRetorno("BCO", a, "R10"), "Falta de fondos");
    // Written behind the service's back: the kept description is still answered...
    Ejecutar("update codigos_retorno set descripcion='Sin fondos' where id_analitica='" + a + "'");
    EXPECT_EQ(s.DescripcionCodigoRetorno("BCO", a, "R10"), "Falta de fondos");
    // ...until a return code is written through it.
    s.AltaCodigoRetorno({"BCO", a, "R11", "Otro", "OTR"});
    EXPECT_EQ(s.DescripcionCodigoRetorno("BCO", a, "R10"), "Sin fondos");
}

// Rules of the maintenance screen: modes, selection, what may be saved, deleted or copied, and the
// messages each save returns.
TEST_F(CodigosRetorno, ReglasDeLaPantalla)
{
    const QString a = Banco(PROCESADOR_COBRANZA_GALICIA);
    TServicioCobranzas(*mutual).AltaCodigoRetorno({"BCO", a, "R10", "Falta de fondos", "FON"});
    TEdicionCodigosRetorno e(*mutual);
    e.Preparar();
    ASSERT_FALSE(e.Bancos().isEmpty());
    // After Preparar the first bank in the list, index 0, is the chosen one.
    EXPECT_EQ(e.Banco(), 0);
    QStringList tipos;
    for (const auto &t : e.Tipos())
        tipos << t.valor + "=" + t.descripcion;
    // The position of each type in this list is the index that TCamposCodigoRetorno carries: ADH
    // 0, CTA 1, FON 2, OTR 3. R10 stored as FON therefore selects index 2, and saving index 0
    // stores ADH.
    EXPECT_EQ(tipos, QStringList({"ADH=Baja de adhesión o débito no autorizado",
                                  "CTA=Cuenta inexistente, cerrada o bloqueada",
                                  "FON=Fondos insuficientes", "OTR=Otros motivos de rechazo"}));
    // With nothing selected, a code cannot be deleted, but copying from another bank is allowed.
    EXPECT_FALSE(e.PuedeEliminar());
    EXPECT_TRUE(e.PuedeCopiar());
    int ia = -1;
    for (int i = 0; i < e.Bancos().size(); ++i)
        if (e.Bancos()[i].valor == a)
            ia = i;
    ASSERT_GE(ia, 0);
    e.ElegirBanco(ia);
    ASSERT_EQ(e.Codigos().size(), 1);
    // While browsing, saving needs a selected code, even when the fields themselves are valid.
    EXPECT_FALSE(e.PuedeGrabar({"R10", "x", 0})) << "nothing selected";
    const auto campos = e.Seleccionar(0);
    EXPECT_EQ(campos, (TCamposCodigoRetorno{"R10", "Falta de fondos", 2}));
    EXPECT_TRUE(e.PuedeGrabar(campos));
    // An empty description or a type index of -1 cannot be saved.
    EXPECT_FALSE(e.PuedeGrabar({"R10", "", 2}));
    EXPECT_FALSE(e.PuedeGrabar({"R10", "x", -1}));

    // A new code with the first classification stores that classification's variable.
    EXPECT_TRUE(e.PuedeNuevo());
    // Nuevo returns empty fields and switches to Nuevo mode, where another Nuevo is refused. In
    // that mode PuedeGrabar accepts even empty fields, so a blank code is only rejected by Grabar
    // itself.
    EXPECT_EQ(e.Nuevo(), TCamposCodigoRetorno());
    EXPECT_EQ(e.Modo(), TModoCodigosRetorno::Nuevo);
    EXPECT_FALSE(e.PuedeNuevo());
    EXPECT_TRUE(e.PuedeGrabar({}));
    // A new code returns this confirmation text, puts the screen back to browsing and clears the
    // selection to -1.
    EXPECT_EQ(e.Grabar({"R01", "Baja", 0}), "Se ha dado el alta correctamente");
    EXPECT_EQ(e.Modo(), TModoCodigosRetorno::Navegacion);
    EXPECT_EQ(e.Seleccion(), -1);
    EXPECT_EQ(Codigos(a), QStringList({"R01=Baja/ADH", "R10=Falta de fondos/FON"}));
    // A repeated code fails and still leaves the screen browsing.
    e.Nuevo();
    // A failed new code also returns to browsing, so each further attempt needs its own Nuevo.
    EXPECT_EQ(Error([&] { e.Grabar({"R01", "Otra", 1}); }), "Clave duplicada");
    EXPECT_EQ(e.Modo(), TModoCodigosRetorno::Navegacion);
    e.Nuevo();
    EXPECT_EQ(Error([&] {
                  // A code made only of spaces counts as missing.
                  e.Grabar({"  ", "Sin código", 1});
              }),
              "Debe indicar el código de retorno");

    // A change of the selected code, key included (the new code was listed last).
    e.Seleccionar(0);
    // Saving a change returns an empty message, unlike a new code. The changed row keeps its place
    // at index 0 of the screen's list.
    EXPECT_EQ(e.Grabar({"R12", "Fondos", 2}), "");
    EXPECT_EQ(Codigos(a), QStringList({"R01=Baja/ADH", "R12=Fondos/FON"}));
    EXPECT_EQ(e.Codigos()[0].codigo, "R12");

    // A code removed meanwhile.
    Ejecutar("delete from codigos_retorno where id_analitica='" + a + "' and codigo='R01'");
    try {
        e.Seleccionar(1);
        FAIL();
    } catch (const EfrmABMCodigosRetornoError &x) {
        EXPECT_EQ(x.Mensaje(), "No se encontró el código de retorno R01");
    }

    // Copying every code of another bank to this one.
    const QString b = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    TServicioCobranzas(*mutual).AltaCodigoRetorno({"BCO", b, "55", "Cuenta embargada", "CTA"});
    // Preparar resets the chosen bank, so a's index has to be found again.
    e.Preparar();
    int ib = -1;
    for (int i = 0; i < e.Bancos().size(); ++i)
        if (e.Bancos()[i].valor == a)
            ib = i;
    e.ElegirBanco(ib);
    QStringList otros;
    // The list of source banks leaves out the bank being edited.
    for (const auto &x : e.BancosParaCopiar())
        otros << x.valor;
    EXPECT_FALSE(otros.contains(a));
    EXPECT_TRUE(otros.contains(b));
    // Copying 55 from b does not collide with R12, so a ends up with both codes and the screen's
    // list grows to two.
    e.Copiar(b);
    EXPECT_EQ(e.Codigos().size(), 2);
    EXPECT_EQ(Codigos(a), QStringList({"55=Cuenta embargada/CTA", "R12=Fondos/FON"}));
}
