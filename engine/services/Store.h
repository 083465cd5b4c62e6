#pragma once
#include <map>
#include <string>
#include <vector>

// The store catalogue over the platform store service (ActiveStoreService, null on the desktop).
// The shop fills StoreAmountProductIds; on the desktop every id is empty, so both lists stay empty.

struct Product {
    std::string id;
    std::u16string title;
    std::u16string price;
    bool flag = false;
};

// The provider's record of a product; texts in UTF-8.
struct ProductInfo {
    std::string id;
    std::string title;
    std::string price;
};

namespace Store {

constexpr int ProductIdCount = 4;
constexpr int AmountCount = 12;

extern std::string StoreProductIds[ProductIdCount];
extern std::string StoreAmountProductIds[ProductIdCount];
// The first four belong to StoreAmountProductIds in order.
extern int StoreAmounts[AmountCount];
// Per product id, the record that purchase events carry.
extern std::map<std::string, ProductInfo> ProductInfoMap;
// Each sorted by id, byte order.
extern std::vector<Product> Products;
extern std::vector<Product> Offers;

// Loading: the amounts table, and ProductInfoMap emptied.
void InitAmounts();
void GetProductIds(std::vector<std::string>& out);
void GetProductIdsWithAmounts(std::vector<std::string>& ids, std::vector<int>& amounts);
// Both lists rebuilt from the ids with amounts; the service is asked for its products, and what it
// fills in is not read.
void RefreshProducts();
// Into the offer list when the id holds "Offer" or "offer", else the product list.
void AddProduct(const ProductInfo& info);
// The service's answer; false without a service.
bool Purchase(const Product& product);

// Every analytics sink gets the text event of a tracked purchase; the game installs the sender.
using PurchaseTrackerFn = void (*)(const std::string& shopItem, const ProductInfo& info);
void SetPurchaseTracker(PurchaseTrackerFn tracker);
// Finds or creates the item's ProductInfoMap entry, then reports it.
void TrackPurchase(const std::string& shopItem);

}  // namespace Store
