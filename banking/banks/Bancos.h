/*
 * Lets the registration code create every bank without seeing the concrete classes, which stay
 * behind functions returning the TslClasseBanco interface. The caller owns each new object;
 * registrarBancosDoModulo moves it into a shared pointer to const and hands it to the registry.
 */
#pragma once
// Factories of the 34 bank classes; registrarBancosDoModulo puts them into the
// bank registry under "TslBanco" + three-digit code.
#include "banking/BankRegistry.h"
#include "banking/Titulo.h"

#include <memory>

namespace kolva::banking::banks {

// The objects must derive from BancoTabelado, because registration downcasts them with an
// unchecked static_cast to read their table row. A new bank needs a factory here, a row in the
// bank table and an entry in the registration array. The order of these declarations has no
// effect; the array sets the registration order.
std::unique_ptr<TslClasseBanco> criarBanco001();
std::unique_ptr<TslClasseBanco> criarBanco004();
std::unique_ptr<TslClasseBanco> criarBanco021();
std::unique_ptr<TslClasseBanco> criarBanco033();
std::unique_ptr<TslClasseBanco> criarBanco094();
std::unique_ptr<TslClasseBanco> criarBanco104();
std::unique_ptr<TslClasseBanco> criarBanco133();
std::unique_ptr<TslClasseBanco> criarBanco208();
std::unique_ptr<TslClasseBanco> criarBanco212();
std::unique_ptr<TslClasseBanco> criarBanco224();
std::unique_ptr<TslClasseBanco> criarBanco237();
std::unique_ptr<TslClasseBanco> criarBanco246();
std::unique_ptr<TslClasseBanco> criarBanco274();
std::unique_ptr<TslClasseBanco> criarBanco275();
std::unique_ptr<TslClasseBanco> criarBanco329();
std::unique_ptr<TslClasseBanco> criarBanco336();
std::unique_ptr<TslClasseBanco> criarBanco341();
std::unique_ptr<TslClasseBanco> criarBanco347();
std::unique_ptr<TslClasseBanco> criarBanco356();
std::unique_ptr<TslClasseBanco> criarBanco399();
std::unique_ptr<TslClasseBanco> criarBanco409();
std::unique_ptr<TslClasseBanco> criarBanco422();
std::unique_ptr<TslClasseBanco> criarBanco453();
std::unique_ptr<TslClasseBanco> criarBanco457();
std::unique_ptr<TslClasseBanco> criarBanco479();
std::unique_ptr<TslClasseBanco> criarBanco594();
std::unique_ptr<TslClasseBanco> criarBanco604();
std::unique_ptr<TslClasseBanco> criarBanco637();
std::unique_ptr<TslClasseBanco> criarBanco643();
std::unique_ptr<TslClasseBanco> criarBanco653();
std::unique_ptr<TslClasseBanco> criarBanco707();
std::unique_ptr<TslClasseBanco> criarBanco745();
std::unique_ptr<TslClasseBanco> criarBanco748();
std::unique_ptr<TslClasseBanco> criarBanco756();

} // namespace kolva::banking::banks
