#pragma once
// Base of the system's interfaces with the outside (the flat files exchanged with banks and
// employers).

class TInterfazSistema
{
public:
    virtual ~TInterfazSistema() = default;
};
