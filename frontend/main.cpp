/*
 * Hands control to the frontend, with a callback that hosts the game in its context.
 */
#include "app/root/GameRoot.h"
#include "frontend/FrontendApp.h"

int main(int argc, char** argv) {
    return Frontend::RunFrontend(argc, argv, [](Frontend::GameContext& context) {
        return QM::Application::HostGame(context.runtime, context.resources, context.preferences, context.profileDir);
    });
}
