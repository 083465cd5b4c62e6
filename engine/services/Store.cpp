/*
 * Keeps the shop's catalogue as two lists sorted by id, one for offers and one for other products.
 * RefreshProducts rebuilds both from the amount ids and StoreAmounts, so InitAmounts and the id
 * arrays must be filled before it runs. Purchases go to the active service, while TrackPurchase
 * separately reports an item and its record to the installed callback.
 */
#include "engine/services/Store.h"

#include <algorithm>

#include "engine/core/StringUtils.h"
#include "engine/services/Services.h"
#include "engine/services/StoreService.h"

namespace Store {

std::string StoreProductIds[4];
std::string StoreAmountProductIds[4];
int StoreAmounts[12] = {};
std::map<std::string, ProductInfo> ProductInfoMap;
std::vector<Product> Products;
std::vector<Product> Offers;

namespace {

PurchaseTracker tracker = nullptr;

void InsertSorted(std::vector<Product>& list, Product product) {
    // upper_bound needs the list sorted already and lands after equal ids, so duplicates are kept
    // in the order they were added.
    auto at = std::upper_bound(list.begin(), list.end(), product,
                               [](const Product& a, const Product& b) { return a.id < b.id; });
    list.insert(at, std::move(product));
}

}  // namespace

void InitAmounts() {
    const int amounts[12] = {39, 99, 199, 399, 50, 275, 600, 1650, 8000, 10500, 44000, 96000};
    std::copy(amounts, amounts + 12, StoreAmounts);
    ProductInfoMap.clear();
}

void GetProductIds(std::vector<std::string>& out) {
    out.clear();
    for (const std::string& id : StoreProductIds)
        if (!id.empty()) out.push_back(id);
}

void GetProductIdsWithAmounts(std::vector<std::string>& ids, std::vector<int>& amounts) {
    ids.clear();
    amounts.clear();
    for (int i = 0; i < 4; ++i) {
        // An empty id skips its amount as well, which keeps the two lists parallel: ids in slots 0
        // and 2 alone give amounts 39 and 199.
        if (StoreAmountProductIds[i].empty()) continue;
        ids.push_back(StoreAmountProductIds[i]);
        amounts.push_back(StoreAmounts[i]);
    }
}

void RefreshProducts() {
    Products.clear();
    Offers.clear();
    if (ActiveStoreService) {
        std::vector<std::string> ids;
        GetProductIds(ids);
        ActiveStoreService->GetProducts(ids);
    }
    std::vector<std::string> ids;
    std::vector<int> amounts;
    GetProductIdsWithAmounts(ids, amounts);
    // The amount becomes the price text and the title stays empty: slot 1 gets the price "99".
    for (size_t i = 0; i < ids.size(); ++i) AddProduct(ProductInfo{ids[i], "", std::to_string(amounts[i])});
}

void AddProduct(const ProductInfo& info) {
    Product product;
    product.id = info.id;
    product.title = Utf8ToWide(info.title);
    product.price = Utf8ToWide(info.price);
    // Only these two spellings match; an id with "OFFER" goes to the product list.
    bool offer = info.id.find("Offer") != std::string::npos || info.id.find("offer") != std::string::npos;
    InsertSorted(offer ? Offers : Products, std::move(product));
}

bool Purchase(const Product& product) {
    return ActiveStoreService ? ActiveStoreService->Purchase(product.id) : false;
}

void SetPurchaseTracker(PurchaseTracker t) {
    tracker = t;
}

void TrackPurchase(const std::string& item) {
    // An unknown item gets a new record here, so the tracker receives one with its id set even
    // when title and price are empty.
    ProductInfo& info = ProductInfoMap[item];
    if (info.id.empty()) info.id = item;
    if (tracker) tracker(item, info);
}

}  // namespace Store
