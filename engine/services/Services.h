#pragma once
// Engine services: the provider slots every network-bound call checks; all null on the desktop.

class SocialService;
class NotificationService;
class StoreService;
class GameServices;

// The provider slots. Every one stays null on the desktop and every call site checks it;
// tests may install fakes. A provider put here is owned by its slot.
extern SocialService* ActiveSocialService;
extern NotificationService* ActiveNotificationService;
extern StoreService* ActiveStoreService;
extern GameServices* ActiveGameServices;

// At shutdown, while the program still runs: notifications, then the social network, then the
// store, each only when it exists. Providers may own threads, which must end here.
void ShutdownServices();
// Deletes every provider and clears the slots.
void DeleteServiceProviders();
