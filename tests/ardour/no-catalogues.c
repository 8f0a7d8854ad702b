/* Message catalogues off, for Ardour with a sanitizer runtime preloaded: glibc's gettext lock is then
   left unbalanced before main, and Ardour's first bindtextdomain would wait for it for ever. The
   checks need no translations. */
char* bindtextdomain (const char* domain, const char* directory)
{
    (void) domain;
    return (char*) directory;
}

char* bind_textdomain_codeset (const char* domain, const char* codeset)
{
    (void) domain;
    return (char*) codeset;
}

char* textdomain (const char* domain)
{
    return (char*) (domain != 0 ? domain : "messages");
}
