/*
 * Holds the provider slots and ends them in two steps: ShutdownServices stops providers but leaves
 * the slots filled, and DeleteServiceProviders then frees them.
 */
#include "engine/services/Services.h"

#include "engine/services/GameServices.h"
#include "engine/services/NotificationService.h"
#include "engine/services/SocialService.h"
#include "engine/services/StoreService.h"

SocialService* ActiveSocialService = nullptr;
NotificationService* ActiveNotificationService = nullptr;
StoreService* ActiveStoreService = nullptr;
GameServices* ActiveGameServices = nullptr;

void ShutdownServices() {
    if (ActiveNotificationService) ActiveNotificationService->Shutdown();
    if (ActiveSocialService) ActiveSocialService->Shutdown();
    if (ActiveStoreService) ActiveStoreService->Shutdown();
}

// Deleting null does nothing, so empty slots need no check. Each slot is cleared so that later
// null checks hold and a second call is harmless.
void DeleteServiceProviders() {
    delete ActiveStoreService;
    ActiveStoreService = nullptr;
    delete ActiveGameServices;
    ActiveGameServices = nullptr;
    delete ActiveSocialService;
    ActiveSocialService = nullptr;
    delete ActiveNotificationService;
    ActiveNotificationService = nullptr;
}
