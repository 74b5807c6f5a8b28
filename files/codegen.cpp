// Code generator.
#include "files/codegen.h"

namespace pano {

void GENMENU(const char*) {}
void GENERATE(int) {}
const char* COLORSTR(uint16_t) { return ""; }
void COMPOSE(uint16_t*) {}
void GENDISPLAY(std::string&) {}
void GENPLAIN(std::string&) {}
void GENMEMVARS(std::string&) {}
void GENFIELDS(std::string&, bool) {}
void GENMRDHEAD(std::string&) {}
std::string QUOTESTR(const std::string& text) { return text; }

}  // namespace pano
