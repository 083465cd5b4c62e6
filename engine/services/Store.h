#pragma once
// Engine services: the store catalogue over the in-app store service.

#include <map>
#include <string>
#include <vector>

// One entry of the store catalogue, shown by the shop.
struct Product {
    std::string id;
    std::u16string title;
    std::u16string price;
    bool flag = false;
};

// The store service's record of a product (UTF-8 texts).
struct ProductInfo {
    std::string id;
    std::string title;
    std::string price;
};

// The store catalogue over the store service (ActiveStoreService, null on the desktop).
namespace Store {

// Filled by the shop; empty on the desktop, so both lists stay empty.
extern std::string StoreProductIds[4];
extern std::string StoreAmountProductIds[4];
extern int StoreAmounts[12];
// Per product id, the record that purchase events carry.
extern std::map<std::string, ProductInfo> ProductInfoMap;
// Each sorted by id (byte order).
extern std::vector<Product> Products;
extern std::vector<Product> Offers;

void InitAmounts();
void GetProductIds(std::vector<std::string>& out);
void GetProductIdsWithAmounts(std::vector<std::string>& ids, std::vector<int>& amounts);
void RefreshProducts();
// Into the offer list when the id contains "Offer" or "offer", else into the product list.
void AddProduct(const ProductInfo& info);
// The service's answer; false without one.
bool Purchase(const Product& product);

// The analytics side of a purchase: the game sends the text event for the item and its record.
using PurchaseTracker = void (*)(const std::string& item, const ProductInfo& info);
void SetPurchaseTracker(PurchaseTracker tracker);
void TrackPurchase(const std::string& item);

}  // namespace Store
