// How the local store misbehaves on purpose, so the game's failure paths can be seen and tested.
//
// From the environment (fromEnvironment), each variable optional:
//   ZC_STORE_FAIL_INIT=1   initialisation answers OnInitializeFailed(PurchasingUnavailable)
//   ZC_STORE_DECLINE=1     every payment is declined (OnPurchaseFailed(PaymentDeclined))
//   ZC_STORE_DELAY_MS=N    initialisation and payments answer N milliseconds of World time
//                          later (0..60000), as a store on a slow network would
// Any other value is logged and ignored; "0" switches a flag off.
#pragma once

namespace zc {

class Log;

struct StoreFailureSettings {
    static constexpr int kMaxDelayMs = 60000;

    bool failInitialization = false;
    bool declinePayments = false;
    int answerDelayMs = 0;

    static StoreFailureSettings fromEnvironment(Log& log);
};

}  // namespace zc
