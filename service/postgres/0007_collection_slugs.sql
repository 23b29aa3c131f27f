-- One slug per person's collections. Twin of service/migrations/0007_collection_slugs.sql: a
-- collection can be made once by its slug (an upsert on user_id and slug) and its web address
-- names one collection. Collections without a slug are not affected.

-- Collections made before this change may share a slug with another of the same person's
-- collections. The oldest keeps its slug; each later one gets its id's first eight characters
-- appended, so the index below can be made and no collection is lost.
UPDATE public.collections SET slug = slug || '-' || substr(id::text, 1, 8)
WHERE slug IS NOT NULL AND EXISTS (
  SELECT 1 FROM public.collections AS older
  WHERE older.user_id = public.collections.user_id AND older.slug = public.collections.slug
    AND (older.created_at < public.collections.created_at
         OR (older.created_at = public.collections.created_at AND older.id < public.collections.id)));

CREATE UNIQUE INDEX IF NOT EXISTS collections_user_id_slug_key ON public.collections (user_id, slug);
