/*
 * Hooks networking into the engine: the console words, the demo recorder's start step, and a reset
 * of the connection, recorder and codec statics.
 */
#include "net/NetModule.h"

#include "core/GameStatics.h"
#include "core/Main.h"
#include "net/BaseClient.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "net/MasterClient.h"
#include "net/NET.h"

void NetModule::Register() {
    RegisterWords();
    Main::AddStartStep(StartStep::DemoRecorder, [] { DemoRec::Init(); });
    GameStatics::Add([] {
        // Only clears the pointer; the client object is not destroyed here.
        Client::cs = nullptr;
        MasterClient::cs = nullptr;
        BaseClient::SetRealTimeSource({});
        DemoRec::ResetStatic();
        NET::ResetStatic();
    });
}
