-- One slug per person's collections. Twin of service/migrations/0007_collection_slugs.sql: a
-- collection can be made once by its slug (an upsert on user_id and slug) and its web address
-- names one collection. Collections without a slug are not affected.

CREATE UNIQUE INDEX IF NOT EXISTS collections_user_id_slug_key ON public.collections (user_id, slug);
