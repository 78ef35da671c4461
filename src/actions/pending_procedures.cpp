// Procedures of the interface whose work comes with the contact database
// link and the tag list generators. They keep the interface whole meanwhile.
#include "actions/procedures.h"

namespace tw {

namespace act {
}  // namespace act

}  // namespace tw
